// Has a "main", but not the static one a program needs.
public class NoMainClass {
    public void main(String[] args) {
    }
}
