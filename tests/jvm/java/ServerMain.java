import java.util.concurrent.CountDownLatch;

// A server as a service runs it: main waits until the service's stop method
// lets it go, and a shutdown hook says on the error output that it ran (the
// stop through System.exit). "throw" as the stop's first parameter makes the
// stop method fail instead.
public class ServerMain {
    private static final CountDownLatch stopped = new CountDownLatch(1);
    public static volatile String[] stopParameters;
    public static volatile String stopThread;
    public static volatile boolean mainReturned;

    // Registered as the class loads, so that a stop that comes as soon as
    // main is called finds it.
    static {
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            System.err.println("shutdown hook ran");
            System.err.flush();
        }));
    }

    public static void main(String[] args) throws Exception {
        stopped.await();
        mainReturned = true;
    }

    public static void stop(String[] args) {
        if (args.length > 0 && args[0].equals("throw")) throw new IllegalStateException("cannot stop now");
        stopParameters = args;
        stopThread = Thread.currentThread().getName();
        stopped.countDown();
    }
}
