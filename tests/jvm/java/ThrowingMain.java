// Main ends with an exception that has a cause.
public class ThrowingMain {
    public static void main(String[] args) {
        try {
            Integer.parseInt("twelve");
        } catch (NumberFormatException e) {
            throw new IllegalStateException("main failed on purpose", e);
        }
    }
}
