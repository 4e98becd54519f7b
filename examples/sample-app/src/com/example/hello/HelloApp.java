package com.example.hello;

import javax.swing.JOptionPane;

/** The sample application: says hello with the title its settings give it, and its arguments. */
public final class HelloApp {
    private HelloApp() {}

    public static void main(String[] args) {
        String title = System.getProperty("hello.title", "Hello");
        String text = "Hello from " + System.getProperty("java.vendor") + " Java "
                + System.getProperty("java.version") + "\nArguments: " + String.join(" | ", args);
        System.out.println(text);
        if (!java.awt.GraphicsEnvironment.isHeadless()) {
            JOptionPane.showMessageDialog(null, text, title, JOptionPane.INFORMATION_MESSAGE);
        }
    }
}
