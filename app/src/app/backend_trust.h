#pragma once

#include <QString>

// A root certificate the backend's certificate is signed by when that root is not one of the
// system's, as with the demo backend of `make run`. ZELVANE_BACKEND_CA names its PEM file; the
// root is added to the roots every TLS connection of the process trusts (the system's stay),
// so the backend client and the picture cache reach that backend. Certificate checks stay on:
// the peer, its host name and its chain are verified as for any server.
class BackendTrust {
public:
    BackendTrust() = delete;

    static inline const char *environmentVariable = "ZELVANE_BACKEND_CA";

    // Adds the root named by the environment, when it names one. Called once at start.
    static void installFromEnvironment();
    // Adds the certificates of the PEM file; false (and a warning) when it holds none, in
    // which case the trust stays as it was.
    static bool install(const QString &pemPath);
};
