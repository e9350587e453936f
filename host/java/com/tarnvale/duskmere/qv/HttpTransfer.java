package com.tarnvale.duskmere.qv;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.HttpURLConnection;
import java.net.URI;
import java.net.URISyntaxException;
import java.net.URL;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;

/** Plain HTTP(S) GETs for the version lists and patch archives. */
final class HttpTransfer {
    static final int CONNECT_TIMEOUT_MS = 10_000;
    static final int READ_TIMEOUT_MS = 30_000;
    /** A version list is a short text; anything longer is cut here. */
    static final int MAX_TEXT_BYTES = 1 << 20;

    private HttpTransfer() {}

    /** The address as a URL when it is http or https; null for anything else (file:, jar:, ...). */
    static URL webAddress(String address) {
        if (address == null) return null;
        try {
            URI uri = new URI(address.trim());
            String scheme = uri.getScheme();
            if (scheme == null || uri.getHost() == null) return null;
            if (!scheme.equalsIgnoreCase("http") && !scheme.equalsIgnoreCase("https")) return null;
            return uri.toURL();
        } catch (URISyntaxException | IOException | IllegalArgumentException e) {
            return null;
        }
    }

    private static HttpURLConnection open(URL url) throws IOException {
        HttpURLConnection c = (HttpURLConnection) url.openConnection();
        c.setConnectTimeout(CONNECT_TIMEOUT_MS);
        c.setReadTimeout(READ_TIMEOUT_MS);
        c.setUseCaches(false);
        c.setRequestProperty("User-Agent", "duskmere-desktop");
        int code = c.getResponseCode();
        if (code != HttpURLConnection.HTTP_OK) {
            c.disconnect();
            throw new IOException("HTTP " + code);
        }
        return c;
    }

    /** The text at the address (UTF-8), or null when it cannot be fetched. */
    static String fetchText(String address) {
        URL url = webAddress(address);
        if (url == null) {
            HostLog.warn("not a web address: \"" + address + "\"");
            return null;
        }
        HttpURLConnection c = null;
        try {
            c = open(url);
            try (InputStream in = c.getInputStream()) {
                ByteArrayOutputStream out = new ByteArrayOutputStream();
                byte[] buf = new byte[8192];
                int n;
                while (out.size() < MAX_TEXT_BYTES && (n = in.read(buf, 0, Math.min(buf.length, MAX_TEXT_BYTES - out.size()))) > 0)
                    out.write(buf, 0, n);
                return out.toString(StandardCharsets.UTF_8);
            }
        } catch (IOException | RuntimeException e) {
            HostLog.warn("cannot fetch " + address + ": " + e);
            return null;
        } finally {
            if (c != null) c.disconnect();
        }
    }

    /**
     * Downloads the address into the file. An older file of that name goes first, so a failed
     * download leaves nothing that could be unpacked in its place; false on any failure.
     */
    static boolean download(URL url, Path file) {
        HttpURLConnection c = null;
        Path part = file.resolveSibling(file.getFileName() + ".part");
        try {
            Files.createDirectories(file.getParent());
            Files.deleteIfExists(file);
            c = open(url);
            long expected = c.getContentLengthLong();
            try (InputStream in = c.getInputStream()) {
                long got = Files.copy(in, part, StandardCopyOption.REPLACE_EXISTING);
                if (expected >= 0 && got != expected) throw new IOException("got " + got + " of " + expected + " bytes");
            }
            Files.move(part, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            return true;
        } catch (IOException | RuntimeException e) {
            HostLog.warn("cannot download " + url + ": " + e);
            try {
                Files.deleteIfExists(part);
            } catch (IOException ignored) {
                // nothing more to do: the next download replaces it
            }
            return false;
        } finally {
            if (c != null) c.disconnect();
        }
    }
}
