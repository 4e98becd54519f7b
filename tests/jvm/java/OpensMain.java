import java.lang.reflect.Field;

// Reads a private field of java.lang.String: possible only when java.base
// opens java.lang to the class path's unnamed module (--add-opens).
public class OpensMain {
    public static boolean opened;

    public static void main(String[] args) throws Exception {
        Field value = String.class.getDeclaredField("value");
        try {
            value.setAccessible(true);
            opened = value.get("x") != null;
        } catch (RuntimeException refused) {  // InaccessibleObjectException
            opened = false;
        }
    }
}
