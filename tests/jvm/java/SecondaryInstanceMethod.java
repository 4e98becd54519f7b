// An instance method named secondaryMain is not the static one looked for.
public class SecondaryInstanceMethod {
    public static int calls;

    public static void main(String[] args) {
    }

    public int secondaryMain(String[] args) {
        calls++;
        return 6;
    }
}
