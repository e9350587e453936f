package com.tarnvale.duskmere.qv;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Test double of the host class: every host method the native side calls, answering what
 * a test set beforehand (0 and "" otherwise) and recording each call's arguments. The
 * methods named test* are the tests' controls.
 */
public final class Duskmere {
    private static final Map<String, Integer> INTS = new HashMap<>();
    private static final Map<String, String> TEXTS = new HashMap<>();
    private static final Set<String> THROWING = new HashSet<>();
    private static final Map<String, List<String[]>> CALLS = new HashMap<>();

    private Duskmere() {}

    public static synchronized void testReset() {
        INTS.clear();
        TEXTS.clear();
        THROWING.clear();
        CALLS.clear();
    }

    public static synchronized void testSetInt(String method, int value) { INTS.put(method, value); }

    public static synchronized void testSetText(String method, String value) { TEXTS.put(method, value); }

    public static synchronized void testSetThrows(String method) { THROWING.add(method); }

    public static synchronized int testCallCount(String method) {
        List<String[]> calls = CALLS.get(method);
        return calls == null ? 0 : calls.size();
    }

    /** Arguments of the last call, joined with U+001F; "" when the method was not called. */
    public static synchronized String testLastArgs(String method) {
        String[] args = lastCall(method);
        return args == null ? "" : String.join("\u001f", args);
    }

    /** Code points of one argument of the last call as hex words ("4E2D 6587"). */
    public static synchronized String testLastArgCodePoints(String method, int index) {
        String[] args = lastCall(method);
        if (args == null || index < 0 || index >= args.length) return "";
        StringBuilder out = new StringBuilder();
        args[index].codePoints().forEach(cp -> {
            if (out.length() > 0) out.append(' ');
            out.append(String.format("%04X", cp));
        });
        return out.toString();
    }

    private static String[] lastCall(String method) {
        List<String[]> calls = CALLS.get(method);
        return calls == null || calls.isEmpty() ? null : calls.get(calls.size() - 1);
    }

    private static synchronized void record(String method, Object... args) {
        String[] texts = new String[args.length];
        for (int i = 0; i < args.length; i++) texts[i] = String.valueOf(args[i]);
        CALLS.computeIfAbsent(method, k -> new ArrayList<>()).add(texts);
        if (THROWING.contains(method)) throw new IllegalStateException("test double: " + method + " throws");
    }

    private static synchronized int intAnswer(String method) { return INTS.getOrDefault(method, 0); }

    private static synchronized String textAnswer(String method) { return TEXTS.getOrDefault(method, ""); }

    private static int answerInt(String method, Object... args) {
        record(method, args);
        return intAnswer(method);
    }

    private static String answerText(String method, Object... args) {
        record(method, args);
        return textAnswer(method);
    }

    public static int getUnZipCnt() { return answerInt("getUnZipCnt"); }
    public static int getLoginStep() { return answerInt("getLoginStep"); }
    public static int getLoginID() { return answerInt("getLoginID"); }
    public static int getLockInUpdate() { return answerInt("getLockInUpdate"); }
    public static int getTPID() { return answerInt("getTPID"); }
    public static int getSystemVersion() { return answerInt("getSystemVersion"); }
    public static int goLogin() { return answerInt("goLogin"); }
    public static int getPayState() { return answerInt("getPayState"); }
    public static String getPayReceipt() { return answerText("getPayReceipt"); }
    public static String getAndDevId() { return answerText("getAndDevId"); }
    public static String getAndIDFA() { return answerText("getAndIDFA"); }
    public static String getLoginToken() { return answerText("getLoginToken"); }
    public static String getSDPath() { return answerText("getSDPath"); }
    public static String getMacAddress() { return answerText("getMacAddress"); }
    public static String getAppKey() { return answerText("getAppKey"); }
    public static void initResToSDCard() { record("initResToSDCard"); }
    public static void goTpCenter() { record("goTpCenter"); }
    public static void update() { record("update"); }
    public static void OtherEvent(int code) { record("OtherEvent", code); }

    public static void TPSubmitUser(int playerId, int serverId, int level, String name, String extra) {
        record("TPSubmitUser", playerId, serverId, level, name, extra);
    }

    public static void goPay(int price, int serverId, String account, String order) {
        record("goPay", price, serverId, account, order);
    }

    public static String TPOpenVersionUrl(String url) { return answerText("TPOpenVersionUrl", url); }
    public static int TPDownZipFile(String url, String file) { return answerInt("TPDownZipFile", url, file); }
    public static int TPUnZipFile(String file) { return answerInt("TPUnZipFile", file); }
}
