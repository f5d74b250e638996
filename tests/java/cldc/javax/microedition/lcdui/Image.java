package javax.microedition.lcdui;

public class Image {
    private Image() {
    }

    public static Image createImage(int width, int height) {
        return null;
    }

    public static Image createImage(Image source) {
        return null;
    }

    public static Image createImage(String name) throws java.io.IOException {
        return null;
    }

    public static Image createImage(byte[] imageData, int imageOffset, int imageLength) {
        return null;
    }

    public static Image createImage(java.io.InputStream stream) throws java.io.IOException {
        return null;
    }

    public int getWidth() {
        return 0;
    }

    public int getHeight() {
        return 0;
    }

    public boolean isMutable() {
        return false;
    }
}
