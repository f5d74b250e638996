package javax.microedition.lcdui;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// The phone's Image for the desktop JVM, with only what a loader calls. It
// does not decode: it refuses what is no PNG (as a phone's decoder does, with
// IllegalArgumentException), takes the heap a phone takes for the pixels its
// header gives, 4 bytes each (so that a JVM run with a small -Xmx is a phone
// with a small heap, and runs out of memory where the phone does), keeps the
// bytes of every cut in order, and notes the largest array it was handed,
// which is the loader's chunk array.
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
        holdPixels(cut);
        cuts.add(cut);
        return new Image();
    }

    private static void holdPixels(byte[] png) {
        if (png.length < 24)
            return;
        long width = word(png, 16);
        long height = word(png, 20);
        if (width * height > Integer.MAX_VALUE - 8)
            throw new OutOfMemoryError("Requested array size exceeds VM limit");
        int[] argb = new int[(int) (width * height)];
        argb[argb.length - 1] = 1;
    }

    private static long word(byte[] bytes, int at) {
        return (bytes[at] & 0xFFL) << 24 | (bytes[at + 1] & 0xFF) << 16 | (bytes[at + 2] & 0xFF) << 8
            | bytes[at + 3] & 0xFF;
    }

    public static List<byte[]> cuts() {
        return cuts;
    }

    public static int largestArray() {
        return largestArray;
    }
}
