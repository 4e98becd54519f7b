// A program whose secondaryMain returns nothing; it keeps what it received.
public class SecondaryVoidMain {
    public static String[] received;
    public static int calls;

    public static void main(String[] args) {
    }

    public static void secondaryMain(String[] args) {
        received = args.clone();
        calls++;
        if (args.length > 0 && args[0].equals("throw")) {
            throw new IllegalStateException("secondaryMain refused " + args.length + " arguments");
        }
    }
}
