package com.tarnvale.duskmere.qv;

/** The host's log lines, on standard error beside the engine's. */
final class HostLog {
    private HostLog() {}

    static void info(String text) { System.err.println("[host] " + text); }

    static void warn(String text) { System.err.println("[host] warning: " + text); }
}
