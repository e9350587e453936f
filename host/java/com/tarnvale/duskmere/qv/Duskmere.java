package com.tarnvale.duskmere.qv;

import java.io.IOException;
import java.net.NetworkInterface;
import java.net.SocketException;
import java.net.URL;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.SecureRandom;
import java.util.Collections;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The host class for a desktop: the static methods the native client calls. There is no
 * outside platform here, so login, payment and the user centre are the client's own or
 * only logged; storage, resource extraction and patch transfer are real.
 *
 * The progress counter (getUnZipCnt) counts the files of the first-run extraction and reads
 * -1 once it has ended; during a patch update it counts the downloads that have finished
 * (done or failed), restarting at 0 with the first download after an unzip.
 */
public final class Duskmere {
    /** Counter value that asks the client to extract the archive again. */
    static final int EXTRACTION_WANTED = 999999;
    /** The desktop's advertising id: none, written as the platforms write a disabled one. */
    static final String NO_ADVERTISING_ID = "00000000-0000-0000-0000-000000000000";

    private static final Object LOCK = new Object();
    private static final Pattern DEVICE_ID = Pattern.compile("[0-9a-f]{16}");
    private static final Pattern APP_KEY = Pattern.compile("[0-9a-f]{64}");
    private static final SecureRandom RANDOM = new SecureRandom();

    // Guarded by LOCK.
    private static int progress;
    private static boolean counting;      // progress holds an extraction or download count
    private static boolean extracting;
    private static boolean downloadBatchOpen;
    private static ExecutorService downloader;
    private static String deviceId;
    private static Path deviceIdFolder;

    private Duskmere() {}

    // ---- storage and first-run extraction ----

    public static String getSDPath() {
        Path storage = HostSettings.storage();
        try {
            Files.createDirectories(storage);
        } catch (IOException e) {
            HostLog.warn("cannot create the storage folder " + storage + ": " + e);
        }
        return storage.toString();
    }

    public static int getUnZipCnt() {
        synchronized (LOCK) {
            if (counting) return progress;
        }
        return archiveChanged() ? EXTRACTION_WANTED : 0;
    }

    public static void initResToSDCard() {
        synchronized (LOCK) {
            if (extracting) return;
            extracting = true;
            counting = true;
            progress = 0;
        }
        Thread worker = new Thread(Duskmere::extract, "duskmere-extract");
        worker.setDaemon(true);
        worker.start();
    }

    private static void extract() {
        Path archive = HostSettings.archive();
        Path tree = HostSettings.resourceTree();
        try {
            if (archive == null || !Files.isRegularFile(archive)) {
                HostLog.warn("no resource archive to extract (" + archive + "); the tree stays as it is");
                return;
            }
            HostLog.info("extracting " + archive + " into " + tree);
            int files = ZipUnpacker.unpack(archive, tree, () -> {
                synchronized (LOCK) {
                    progress++;
                }
            });
            if (files >= 0) {
                writeStamp(archive);
                HostLog.info("extracted " + files + " files");
            }
        } finally {
            synchronized (LOCK) {
                progress = -1;
                extracting = false;
            }
        }
    }

    /** What identifies the archive last extracted: its size and time. */
    private static String stampOf(Path archive) throws IOException {
        return Files.size(archive) + ":" + Files.getLastModifiedTime(archive).toMillis();
    }

    private static Path stampFile() { return HostSettings.hostFolder().resolve("archive.stamp"); }

    private static boolean archiveChanged() {
        Path archive = HostSettings.archive();
        if (archive == null || !Files.isRegularFile(archive)) return false;
        try {
            Path stamp = stampFile();
            return !Files.isRegularFile(stamp) || !Files.readString(stamp).trim().equals(stampOf(archive));
        } catch (IOException e) {
            return true;
        }
    }

    private static void writeStamp(Path archive) {
        try {
            writeAtomically(stampFile(), stampOf(archive));
        } catch (IOException e) {
            HostLog.warn("cannot record the extracted archive: " + e);
        }
    }

    private static void writeAtomically(Path file, String text) throws IOException {
        Files.createDirectories(file.getParent());
        Path part = file.resolveSibling(file.getFileName() + ".part");
        Files.writeString(part, text, StandardCharsets.UTF_8);
        Files.move(part, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
    }

    // ---- patch services ----

    public static String TPOpenVersionUrl(String url) {
        String text = HttpTransfer.fetchText(url);
        return text == null ? "" : text;
    }

    /**
     * Queues the download of url into the file below the storage folder and answers 1; a
     * refused address or file name answers 0 (and still counts as finished, so the client
     * goes on to an unzip that fails instead of waiting for ever).
     */
    public static int TPDownZipFile(String url, String file) {
        URL address = HttpTransfer.webAddress(url);
        Path target = HostSettings.belowStorage(file);
        ExecutorService queue;
        synchronized (LOCK) {
            if (extracting) {
                HostLog.warn("download of " + url + " refused during the resource extraction");
                return 0;
            }
            if (!downloadBatchOpen) {
                downloadBatchOpen = true;
                counting = true;
                progress = 0;
            }
            if (address == null || target == null) {
                HostLog.warn("download refused: address \"" + url + "\", file \"" + file + "\"");
                progress++;
                return 0;
            }
            if (downloader == null) {
                downloader = Executors.newSingleThreadExecutor(r -> {
                    Thread t = new Thread(r, "duskmere-download");
                    t.setDaemon(true);
                    return t;
                });
            }
            queue = downloader;
        }
        queue.execute(() -> {
            if (HttpTransfer.download(address, target)) HostLog.info("downloaded " + address + " to " + target);
            synchronized (LOCK) {
                progress++;
            }
        });
        return 1;
    }

    /** Unpacks the archive below the storage folder into the resource tree: 1 when done. */
    public static int TPUnZipFile(String file) {
        synchronized (LOCK) {
            downloadBatchOpen = false;  // the next download starts a new count
        }
        Path archive = HostSettings.belowStorage(file);
        if (archive == null || !Files.isRegularFile(archive)) {
            HostLog.warn("no archive \"" + file + "\" to unpack");
            return 0;
        }
        int files = ZipUnpacker.unpack(archive, HostSettings.resourceTree(), null);
        if (files < 0) return 0;
        HostLog.info("unpacked " + files + " files of " + archive);
        return 1;
    }

    // ---- platform login: none on the desktop ----

    /** Nonzero for the whole run: the desktop's login never ends behind the client's back. */
    public static int getLoginStep() { return 1; }

    public static int getLoginID() { return 0; }

    public static String getLoginToken() { return ""; }

    /** 0: there is no outside login, the client shows its own account login. */
    public static int goLogin() {
        HostLog.info("no platform login on the desktop; the client's own account login is used");
        return 0;
    }

    /** Nonzero while the resource extraction runs, so the patch check waits for it. */
    public static int getLockInUpdate() {
        synchronized (LOCK) {
            return extracting ? 1 : 0;
        }
    }

    public static void update() {
        // Nothing of the desktop host needs a periodic turn.
    }

    // ---- ids and versions ----

    public static int getTPID() { return HostSettings.platformId(); }

    /** A random id made on first use and kept in the storage folder. */
    public static String getAndDevId() {
        Path folder = HostSettings.hostFolder();
        synchronized (LOCK) {
            if (deviceId != null && folder.equals(deviceIdFolder)) return deviceId;
            Path file = folder.resolve("deviceid");
            String id = null;
            try {
                if (Files.isRegularFile(file)) {
                    String kept = Files.readString(file, StandardCharsets.UTF_8).trim();
                    if (DEVICE_ID.matcher(kept).matches()) id = kept;
                }
            } catch (IOException e) {
                HostLog.warn("cannot read the device id: " + e);
            }
            if (id == null) {
                id = String.format("%016x", RANDOM.nextLong());
                try {
                    writeAtomically(file, id + "\n");
                } catch (IOException e) {
                    HostLog.warn("cannot keep the device id (it lasts for this run only): " + e);
                }
            }
            deviceId = id;
            deviceIdFolder = folder;
            return id;
        }
    }

    public static String getAndIDFA() { return NO_ADVERTISING_ID; }

    // ---- secure store ----

    /**
     * The application key under which the client seals its stored secrets: 32 random bytes
     * as 64 hex digits, made once and kept in the host folder in a file that only its user
     * may read or write. "" when no key can be kept (the client then stores no secret).
     */
    public static String getAppKey() {
        Path file = HostSettings.hostFolder().resolve("appkey");
        synchronized (LOCK) {
            try {
                if (Files.isRegularFile(file)) {
                    String kept = Files.readString(file, StandardCharsets.US_ASCII).trim();
                    if (APP_KEY.matcher(kept).matches()) {
                        Files.setPosixFilePermissions(file, PosixFilePermissions.fromString("rw-------"));
                        return kept;
                    }
                    HostLog.warn("the application key file is damaged; a new key is made and the secrets "
                            + "sealed under the old one read as empty");
                }
                byte[] key = new byte[32];
                RANDOM.nextBytes(key);
                StringBuilder hex = new StringBuilder();
                for (byte b : key) hex.append(String.format("%02x", b & 0xFF));
                Files.createDirectories(file.getParent());
                Path part = file.resolveSibling("appkey.part");
                Files.deleteIfExists(part);
                // Made private from the start, so the key is never readable by others.
                Files.createFile(part, PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rw-------")));
                Files.writeString(part, hex + "\n", StandardCharsets.US_ASCII);
                Files.move(part, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
                java.util.Arrays.fill(key, (byte) 0);
                return hex.toString();
            } catch (IOException | UnsupportedOperationException e) {
                HostLog.warn("cannot keep the application key: " + e);
                return "";
            }
        }
    }

    /** The first network interface's hardware address ("aa:bb:..."), or "". */
    public static String getMacAddress() {
        try {
            for (NetworkInterface ni : Collections.list(NetworkInterface.getNetworkInterfaces())) {
                byte[] mac = ni.isLoopback() ? null : ni.getHardwareAddress();
                if (mac == null || mac.length == 0) continue;
                StringBuilder out = new StringBuilder();
                for (byte b : mac) {
                    if (out.length() > 0) out.append(':');
                    out.append(String.format("%02x", b & 0xFF));
                }
                return out.toString();
            }
        } catch (SocketException | RuntimeException e) {
            HostLog.warn("no network address: " + e);
        }
        return "";
    }

    /** The kernel's version as major * 100 + minor (6.1 gives 601); 0 when unknown. */
    public static int getSystemVersion() {
        Matcher m = Pattern.compile("^(\\d+)(?:\\.(\\d+))?").matcher(System.getProperty("os.version", ""));
        if (!m.find()) return 0;
        try {
            int major = Integer.parseInt(m.group(1));
            int minor = m.group(2) == null ? 0 : Integer.parseInt(m.group(2));
            return major * 100 + Math.min(minor, 99);
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    // ---- platform services without a platform: logged ----

    public static void TPSubmitUser(int playerId, int serverId, int level, String roleName, String extra) {
        // The fifth text may be the platform's key: only its presence is logged.
        HostLog.info("player " + playerId + " on server " + serverId + ", level " + level + ", role \"" + roleName
                + "\"" + (extra == null || extra.isEmpty() ? "" : " (with an extra text)"));
    }

    // ---- payment: the desktop answers as a platform would ----

    /** Payment states the client polls: none, waiting for the player, paid, refused. */
    static final int PAY_NONE = 0, PAY_PENDING = 1, PAY_DONE = 2, PAY_FAILED = 9;
    private static final Pattern ORDER = Pattern.compile("[A-Za-z0-9]{1,32}-\\d{1,9}-\\d{1,10}-\\d{1,10}");

    // Guarded by LOCK.
    private static int payState = PAY_NONE;
    private static boolean payAccepted;
    private static String payReceipt = "";

    /**
     * Starts a payment: it is pending until the client first looks, then done with a receipt
     * naming the order and the price, or failed for a price, account or order the desktop
     * cannot take. A payment already pending is not replaced.
     */
    public static void goPay(int price, int serverId, String account, String order) {
        boolean valid = price > 0 && account != null && !account.isEmpty() && order != null && ORDER.matcher(order).matches();
        synchronized (LOCK) {
            if (payState == PAY_PENDING) {
                HostLog.warn("a payment is already waiting; order \"" + order + "\" is refused");
                return;
            }
            payState = PAY_PENDING;
            payAccepted = valid;
            payReceipt = valid ? "DESKTOP-" + order + "-" + price + "-" + Long.toHexString(RANDOM.nextLong()) : "";
        }
        HostLog.info("payment of " + price + " for server " + serverId + ", order \"" + order + "\"" + (valid ? "" : " refused"));
    }

    /** The payment's state; a finished payment is reported once and then reads as none. */
    public static int getPayState() {
        synchronized (LOCK) {
            int state = payState;
            if (state == PAY_PENDING) {
                payState = payAccepted ? PAY_DONE : PAY_FAILED;
            } else if (state != PAY_NONE) {
                payState = PAY_NONE;
            }
            return state;
        }
    }

    /** The receipt of the last payment that went through, or "". */
    public static String getPayReceipt() {
        synchronized (LOCK) {
            return payReceipt;
        }
    }

    public static void goTpCenter() { HostLog.info("no platform user centre on the desktop"); }

    public static void OtherEvent(int code) { HostLog.info("platform event " + code); }
}
