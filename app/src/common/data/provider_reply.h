#pragma once

#include <QJsonValue>
#include <QString>

#include <memory>
#include <optional>

class JsonTape;

// What a provider operation completes with instead of raising: the status and, where the
// operation returns it, the decoded body. Status 500 stands for every failure the request
// step turned into a reply (transport failure, refused status, failed check, retries
// exhausted), 499 for a cancellation in the operations that report one.
struct ProviderReply {
    int statusCode = 500;
    // The body as the HTTP client decoded it; absent when no accepted response came.
    std::optional<QJsonValue> result{};
    // In place of `result` for an operation that reads its body from the bytes
    // (ProviderOperation::bodyFromBytes): the body as JsonTape read it, when the tape took it
    // and it has the operation's shape. A body the tape refuses comes decoded in `result`.
    std::shared_ptr<const JsonTape> tape{};
    // The caller's cancel token stopped the request (with 499).
    bool cancelled = false;
    // The address that finally answered, for log lines.
    std::optional<QString> realUri{};
    // The text form of the transport failure (operations that report it).
    std::optional<QString> transportError{};
    // How the operations that classify their failures saw it: "network", "server" or
    // "unauthorized".
    std::optional<QString> errorType{};
    // A response with a success status came, but its body was not JSON at all (text, a cut-off
    // document): the repository reports its invalid-response kind for it.
    bool unreadableBody = false;

    bool hasBody() const { return result.has_value() || tape != nullptr; }

    static ProviderReply status(int statusCode)
    {
        ProviderReply reply;
        reply.statusCode = statusCode;
        return reply;
    }
};
