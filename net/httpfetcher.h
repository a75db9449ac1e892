#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

// What an HTTP fetch gave: the body, or why there is none.
struct HttpFetched {
    QByteArray body;
    QString contentType; // as the server named it, "" where it did not
    QString error;       // "" for a body
};

// Fetches one document over HTTP or HTTPS. It lives in a plugin of its own,
// loaded at the first fetch, so that a run that fetches nothing does not
// load Qt Network (see httplists.h).
class HttpFetcher
{
public:
    using Fetched = std::function<void(const HttpFetched &fetched)>;

    virtual ~HttpFetcher() = default;

    // Gets url; done is called once, through the event loop. A redirect is
    // followed only to https on the same host; a body over mostBytes, or no
    // byte for quiet, ends the fetch with an error.
    virtual void fetch(const QUrl &url, qint64 mostBytes, std::chrono::milliseconds quiet, Fetched done) = 0;
};

#define VEXTO_HTTP_FETCHER_IID "io.github.vexto.HttpFetcher/1"
Q_DECLARE_INTERFACE(HttpFetcher, VEXTO_HTTP_FETCHER_IID)
