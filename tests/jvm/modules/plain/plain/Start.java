package plain;

public class Start {
    public static String[] received;
    public static String moduleName;

    public static void main(String[] args) {
        received = args;
        moduleName = Start.class.getModule().getName();
    }
}
