// A program whose secondaryMain answers with a number: 7, or the count of
// arguments times 100 plus the length of the first when that is not "seven".
public class SecondaryIntMain {
    public static String[] received;
    public static int calls;

    public static void main(String[] args) {
    }

    public static int secondaryMain(String[] args) {
        received = args.clone();
        calls++;
        if (args.length > 0 && args[0].equals("throw")) {
            throw new IllegalArgumentException("no answer for you");
        }
        if (args.length > 0 && args[0].equals("seven")) {
            return 7;
        }
        return args.length * 100 + (args.length > 0 ? args[0].length() : 0);
    }
}
