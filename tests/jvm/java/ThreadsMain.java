import java.io.FileOutputStream;
import java.io.IOException;

// Leaves work behind when main returns: a non-daemon thread that ends after
// the pause given as the first argument and then writes the file named by
// the second argument, and a daemon thread that never ends. With "throw" as
// the third argument main itself then throws.
public class ThreadsMain {
    public static volatile boolean workerFinished;

    public static void main(String[] args) throws Exception {
        long pause = Long.parseLong(args[0]);
        String marker = args[1];
        Thread worker = new Thread(() -> {
            try {
                Thread.sleep(pause);
                try (FileOutputStream out = new FileOutputStream(marker)) {
                    out.write("worker done".getBytes("UTF-8"));
                }
            } catch (InterruptedException | IOException e) {
                throw new RuntimeException(e);
            }
            workerFinished = true;
        }, "program-worker");
        worker.setDaemon(false);
        worker.start();

        Thread forever = new Thread(() -> {
            while (true) {
                try {
                    Thread.sleep(60_000);
                } catch (InterruptedException e) {
                    return;
                }
            }
        }, "program-daemon");
        forever.setDaemon(true);
        forever.start();

        if (args.length > 2 && args[2].equals("throw")) throw new IllegalStateException("thrown after starting threads");
    }
}
