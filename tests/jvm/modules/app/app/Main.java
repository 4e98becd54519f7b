package app;

// Keeps what it was given and the module it ran in, for the test to read.
public class Main {
    public static String[] received;
    public static String moduleName;

    public static void main(String[] args) {
        received = args;
        moduleName = Main.class.getModule().getName();
    }
}
