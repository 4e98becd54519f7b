import java.lang.instrument.Instrumentation;

// A Java agent that leaves the program alone: what a monitoring tool's
// agent looks like to the VM.
public class SilentAgent {
    public static void premain(String arguments, Instrumentation instrumentation) {}
}
