#pragma once

#include "protocol/masterlist.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class HttpFetcher;

// Lists of servers fetched over HTTP (parseHttpServerList). The fetching is a
// plugin's, which links Qt Network: it is loaded at the first fetch, so that
// a run that fetches no list does not pay for Qt Network at its start.
class HttpLists
{
public:
    using Done = std::function<void(const FoundServers &found)>;

    // plugin: the path of the fetching plugin.
    explicit HttpLists(QString plugin);
    // Ends the fetches still out, unanswered, with the plugin's fetcher.
    ~HttpLists();
    HttpLists(const HttpLists &) = delete;
    HttpLists &operator=(const HttpLists &) = delete;

    // Fetches the list at url; done gets its servers through the event loop,
    // or, where it gave none, why in unasked: "q2servers.com/?raw=2: the
    // list is over 1024 KiB". fromLoopback: the list's host is this machine.
    void fetch(const QUrl &url, bool fromLoopback, Done done);

private:
    HttpFetcher *fetcher(QString *why);

    QString m_plugin;
    QObject *m_instance = nullptr;    // the plugin's fetcher, made at the first fetch; the library stays loaded
    HttpFetcher *m_fetcher = nullptr; // the same object
};
