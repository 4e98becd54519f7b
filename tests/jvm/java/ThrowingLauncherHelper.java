// Stands in for the runtime's launcher class when its lookup of the main
// class fails with an exception instead of ending the process.
public class ThrowingLauncherHelper {
    public static Class<?> checkAndLoadMain(boolean printToStderr, int mode, String what) {
        throw new IllegalStateException("launcher helper refused " + what);
    }
}
