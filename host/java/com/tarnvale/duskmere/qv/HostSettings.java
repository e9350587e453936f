package com.tarnvale.duskmere.qv;

import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * Settings of the desktop host, given by the runner as system properties:
 * duskmere.storage (the storage folder), duskmere.archive (the resource archive shipped with
 * the runner) and duskmere.platformId (default 0). Read on every use, so a changed value
 * takes effect at once.
 */
final class HostSettings {
    static final String STORAGE = "duskmere.storage";
    static final String ARCHIVE = "duskmere.archive";
    static final String PLATFORM_ID = "duskmere.platformId";

    private HostSettings() {}

    /** The storage folder: the setting, or "duskmere" under the user's data folder. */
    static Path storage() {
        String configured = System.getProperty(STORAGE, "");
        if (!configured.isEmpty()) return Paths.get(configured).toAbsolutePath().normalize();
        String data = System.getenv("XDG_DATA_HOME");
        Path base = data != null && !data.isEmpty()
                ? Paths.get(data)
                : Paths.get(System.getProperty("user.home"), ".local", "share");
        return base.resolve("duskmere").toAbsolutePath().normalize();
    }

    /** Folder of the host's own files: "<storage>/duskmere". */
    static Path hostFolder() { return storage().resolve("duskmere"); }

    /** The resource tree the client reads: "<storage>/duskmere/res". */
    static Path resourceTree() { return hostFolder().resolve("res"); }

    /** The resource archive, or null when none is configured. */
    static Path archive() {
        String configured = System.getProperty(ARCHIVE, "");
        return configured.isEmpty() ? null : Paths.get(configured).toAbsolutePath().normalize();
    }

    static int platformId() {
        String configured = System.getProperty(PLATFORM_ID, "0").trim();
        try {
            return Integer.parseInt(configured);
        } catch (NumberFormatException e) {
            HostLog.warn("platform id \"" + configured + "\" is not a number; using 0");
            return 0;
        }
    }

    /**
     * A file named by the client, below the storage folder; null when the name is empty or
     * would leave the folder.
     */
    static Path belowStorage(String name) {
        if (name == null || name.isEmpty() || name.indexOf('\0') >= 0) return null;
        Path root = storage();
        Path resolved;
        try {
            resolved = root.resolve(name.replace('\\', '/')).normalize();
        } catch (java.nio.file.InvalidPathException e) {
            return null;
        }
        return resolved.startsWith(root) && !resolved.equals(root) ? resolved : null;
    }
}
