package javax.microedition.lcdui;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// Stands in for the MIDP class with only what the loader text calls: it keeps
// the bytes of every cut instead of decoding them, in the order they are made.
public class Image {
    private static final List<byte[]> cuts = new ArrayList<>();

    private Image() {
    }

    public static Image createImage(byte[] imageData, int imageOffset, int imageLength) {
        // As MIDP does for a range that leaves the array.
        if (imageOffset < 0 || imageLength < 0 || imageOffset > imageData.length - imageLength)
            throw new ArrayIndexOutOfBoundsException(
                "cut " + imageOffset + "+" + imageLength + " of " + imageData.length + " bytes");
        cuts.add(Arrays.copyOfRange(imageData, imageOffset, imageOffset + imageLength));
        return new Image();
    }

    public static List<byte[]> cuts() {
        return cuts;
    }
}
