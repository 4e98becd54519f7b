// secondaryMain methods that take or return the wrong things are no
// secondaryMain: nothing is delivered to them.
public class SecondaryWrongSignature {
    public static int calls;

    public static void main(String[] args) {
    }

    public static void secondaryMain(String arg) {
        calls++;
    }

    public static long secondaryMain(String[] args) {
        calls++;
        return 5;
    }
}
