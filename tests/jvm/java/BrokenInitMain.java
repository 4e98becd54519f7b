// Fails while the VM initialises it, before main can be looked at.
public class BrokenInitMain {
    static final int VALUE = Integer.parseInt("not a number");

    public static void main(String[] args) {
    }
}
