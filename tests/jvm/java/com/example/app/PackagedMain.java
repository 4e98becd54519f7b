package com.example.app;

// A main class inside a package: the runtime's launcher class wants its
// name with dots, FindClass with slashes.
public class PackagedMain {
    public static int runs;

    public static void main(String[] args) {
        runs++;
    }
}
