import java.io.IOException;
import javax.microedition.midlet.MIDlet;

// A MIDlet that loads its images through the class glimpak-pack wrote, and
// prints the message of the IOException that stops it.
public class ClassMidlet extends MIDlet {
    protected void startApp() {
        try {
            com.example.Sprites.load(this);
        } catch (IOException e) {
            System.out.println(e.getMessage());
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
