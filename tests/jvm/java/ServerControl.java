// A stop method in a class of its own, as "Stop Class" names one.
public class ServerControl {
    public static volatile String[] received;

    public static void halt(String[] args) {
        received = args;
    }
}
