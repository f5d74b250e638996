package javax.microedition.midlet;

// The phone's MIDlet for the desktop JVM: what the application class extends.
public abstract class MIDlet {
    protected MIDlet() {
    }

    protected abstract void startApp() throws MIDletStateChangeException;

    protected abstract void pauseApp();

    protected abstract void destroyApp(boolean unconditional) throws MIDletStateChangeException;
}
