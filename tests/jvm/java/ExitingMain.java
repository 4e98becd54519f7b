// Ends the whole process with the code given as its first argument.
public class ExitingMain {
    public static void main(String[] args) {
        System.exit(Integer.parseInt(args[0]));
    }
}
