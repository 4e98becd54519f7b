// Keeps the arguments main received, for the test to read back.
public class ArgumentsMain {
    public static String[] received;

    public static void main(String[] args) {
        received = args.clone();
    }
}
