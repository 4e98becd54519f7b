// Writes its first argument to System.out and its second to System.err.
public class PrintingMain {
    public static void main(String[] args) {
        System.out.println(args[0]);
        System.err.println(args[1]);
    }
}
