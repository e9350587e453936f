package com.tarnvale.duskmere.qv;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.List;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * Unpacks a zip archive into a folder. Every entry is checked before anything is written:
 * an archive with an entry whose path would leave the folder ("../x", "/x", "a/../../x",
 * also with backslashes) is refused whole, so a hostile archive writes nothing.
 */
final class ZipUnpacker {
    /** Told of each file once it is in place. */
    interface Progress {
        void fileDone();
    }

    private ZipUnpacker() {}

    /** Where an entry lands below the folder, or null when its path would leave it. */
    static Path target(Path folder, String entryName) {
        String name = entryName.replace('\\', '/');
        if (name.isEmpty() || name.startsWith("/") || name.indexOf('\0') >= 0) return null;
        Path resolved;
        try {
            resolved = folder.resolve(name).normalize();
        } catch (java.nio.file.InvalidPathException e) {
            return null;
        }
        return resolved.startsWith(folder) && !resolved.equals(folder) ? resolved : null;
    }

    /** Number of files written, or -1 when the archive is unreadable or refused. */
    static int unpack(Path archive, Path folder, Progress progress) {
        Path root = folder.toAbsolutePath().normalize();
        try (ZipFile zip = new ZipFile(archive.toFile())) {
            List<ZipEntry> entries = new ArrayList<>();
            for (Enumeration<? extends ZipEntry> e = zip.entries(); e.hasMoreElements();) {
                ZipEntry entry = e.nextElement();
                if (target(root, entry.getName()) == null) {
                    HostLog.warn("archive " + archive + " refused: entry \"" + entry.getName() + "\" leaves the tree");
                    return -1;
                }
                entries.add(entry);
            }
            Files.createDirectories(root);
            int files = 0;
            for (ZipEntry entry : entries) {
                Path out = target(root, entry.getName());
                if (entry.isDirectory()) {
                    Files.createDirectories(out);
                    continue;
                }
                Files.createDirectories(out.getParent());
                // Written aside and moved into place, so a reader never sees half a file.
                Path part = out.resolveSibling(out.getFileName() + ".part");
                try (InputStream in = zip.getInputStream(entry)) {
                    Files.copy(in, part, StandardCopyOption.REPLACE_EXISTING);
                }
                Files.move(part, out, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
                files++;
                if (progress != null) progress.fileDone();
            }
            return files;
        } catch (IOException | RuntimeException e) {
            HostLog.warn("cannot unpack " + archive + ": " + e);
            return -1;
        }
    }
}
