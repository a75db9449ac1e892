#include "net/httplists.h"

#include "net/httpfetcher.h"
#include "protocol/mastersearch.h"

#include <QCoreApplication>
#include <QPluginLoader>

namespace {

// Without the scheme, as a player reads it.
QString shownUrl(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveScheme | QUrl::RemoveUserInfo).mid(2);
}

FoundServers unlisted(const QUrl &url, const QString &why)
{
    FoundServers found;
    found.unasked = shownUrl(url) + QStringLiteral(": ") + why;
    return found;
}

// A web page where the list should be, such as a portal's login page, is no list.
bool isPage(const QString &contentType)
{
    return contentType.startsWith(QLatin1String("text/html"), Qt::CaseInsensitive)
           || contentType.startsWith(QLatin1String("application/xhtml"), Qt::CaseInsensitive);
}

} // namespace

HttpLists::HttpLists(QString plugin) : m_plugin(std::move(plugin))
{
}

HttpLists::~HttpLists()
{
    delete m_instance;
}

HttpFetcher *HttpLists::fetcher(QString *why)
{
    if (m_fetcher)
        return m_fetcher;
    QPluginLoader loader(m_plugin);
    m_instance = loader.instance();
    m_fetcher = qobject_cast<HttpFetcher *>(m_instance);
    if (!m_fetcher)
        *why = QStringLiteral("HTTP lists cannot be fetched here: ") + loader.errorString();
    return m_fetcher;
}

void HttpLists::fetch(const QUrl &url, bool fromLoopback, Done done)
{
    QString why;
    HttpFetcher *http = fetcher(&why);
    if (!http) {
        QMetaObject::invokeMethod(
            qApp, [done = std::move(done), found = unlisted(url, why)] { done(found); }, Qt::QueuedConnection);
        return;
    }
    // Quiet for as long as a master may be.
    http->fetch(url, kLargestHttpList, MasterSearch::kDeadline,
                [url, fromLoopback, done = std::move(done)](const HttpFetched &fetched) {
                    if (!fetched.error.isEmpty())
                        return done(unlisted(url, fetched.error));
                    const std::optional<QList<ListedServer>> servers =
                        isPage(fetched.contentType) ? std::nullopt : parseHttpServerList(fetched.body);
                    if (!servers)
                        return done(unlisted(url, QStringLiteral("the answer is no list of servers")));
                    FoundServers found;
                    found.answered = true;
                    found.fromLoopback = fromLoopback;
                    ServerListing listing;
                    listing.add(*servers);
                    found.servers = listing.servers();
                    done(found);
                });
}
