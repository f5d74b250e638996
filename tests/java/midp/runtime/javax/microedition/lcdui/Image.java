package javax.microedition.lcdui;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// The phone's Image for the desktop JVM, with only what a loader calls. It
// does not decode: it refuses what is no PNG (as a phone's decoder does, with
// IllegalArgumentException), keeps the bytes of every cut in order, and
// notes the largest array it was handed, which is the loader's chunk array.
public class Image {
    private static final byte[] PngSignature = {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    private static final List<byte[]> cuts = new ArrayList<>();
    private static int largestArray;

    private Image() {
    }

    public static Image createImage(byte[] imageData, int imageOffset, int imageLength) {
        if (imageOffset < 0 || imageLength < 0 || imageOffset > imageData.length - imageLength)
            throw new ArrayIndexOutOfBoundsException(
                "cut " + imageOffset + "+" + imageLength + " of " + imageData.length + " bytes");
        largestArray = Math.max(largestArray, imageData.length);
        byte[] cut = Arrays.copyOfRange(imageData, imageOffset, imageOffset + imageLength);
        if (cut.length < PngSignature.length || !Arrays.equals(Arrays.copyOf(cut, PngSignature.length), PngSignature))
            throw new IllegalArgumentException("not a PNG image");
        cuts.add(cut);
        return new Image();
    }

    public static List<byte[]> cuts() {
        return cuts;
    }

    public static int largestArray() {
        return largestArray;
    }
}
