import java.io.PrintStream;

// Throwables for the stack trace text.
public class TraceFixtures {
    public static Throwable nested() {
        try {
            level1();
        } catch (RuntimeException e) {
            return e;
        }
        return null;
    }

    private static void level1() {
        try {
            level2();
        } catch (IllegalArgumentException e) {
            throw new IllegalStateException("outer failure", e);
        }
    }

    private static void level2() {
        throw new IllegalArgumentException("inner cause");
    }

    // Prints one line of its trace, then fails.
    public static Throwable brokenPrinter() {
        return new RuntimeException("cannot print") {
            @Override
            public void printStackTrace(PrintStream s) {
                s.println("first line before the failure");
                throw new UnsupportedOperationException("printer broke");
            }
        };
    }
}
