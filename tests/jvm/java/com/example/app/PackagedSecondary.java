package com.example.app;

// A main class inside a package whose secondaryMain answers 42.
public class PackagedSecondary {
    public static int calls;

    public static void main(String[] args) {
    }

    public static int secondaryMain(String[] args) {
        calls++;
        return 42;
    }
}
