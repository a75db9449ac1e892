// The plugin that fetches HTTP lists with Qt Network: only this library
// links it.

#include "base/version.h"
#include "net/httpfetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace {

// What the fetch itself ended, rather than the network.
struct Ending {
    QString why;
};

QString redirectedText(const QUrl &to)
{
    return QStringLiteral("redirected to %1; only a move to https on the same host is followed")
        .arg(to.toDisplayString(QUrl::RemoveUserInfo));
}

QString failedText(const QNetworkReply &reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A move to a scheme Qt does not fetch ends without the redirected signal.
    const QUrl movedTo = QUrl::fromEncoded(reply.rawHeader("Location"));
    if (status >= 300 && status < 400 && movedTo.isValid())
        return redirectedText(reply.url().resolved(movedTo));
    if (status >= 300) {
        const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().simplified();
        return QStringLiteral("the server answered %1 %2").arg(status).arg(reason.left(64)).trimmed();
    }
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return QStringLiteral("no answer in time");
    return reply.errorString().left(200);
}

} // namespace

class QtHttpFetcher final : public QObject, public HttpFetcher
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VEXTO_HTTP_FETCHER_IID)
    Q_INTERFACES(HttpFetcher)

public:
    void fetch(const QUrl &url, qint64 mostBytes, std::chrono::milliseconds quiet, Fetched done) override
    {
        if (!m_manager)
            m_manager = new QNetworkAccessManager(this);
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(3);
        request.setTransferTimeout(int(quiet.count()));
        request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("vexto/%1").arg(kVersion));
        QNetworkReply *reply = m_manager->get(request);
        const auto ending = std::make_shared<Ending>();
        const QString host = url.host();
        connect(reply, &QNetworkReply::redirected, reply, [reply, ending, host](const QUrl &to) {
            if (to.scheme() == QLatin1String("https") && to.host() == host)
                return emit reply->redirectAllowed();
            ending->why = redirectedText(to);
            reply->abort();
        });
        const auto tooLarge = [reply, ending, mostBytes](qint64 received) {
            if (received <= mostBytes || !ending->why.isEmpty())
                return;
            ending->why = QStringLiteral("the list is over %1 KiB").arg(mostBytes / 1024);
            // Not from within the reply's own signal.
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        };
        connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLarge] {
            tooLarge(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        });
        connect(reply, &QNetworkReply::downloadProgress, reply, [tooLarge](qint64 received) { tooLarge(received); });
        connect(reply, &QNetworkReply::finished, reply, [reply, ending, done = std::move(done)] {
            reply->deleteLater();
            HttpFetched fetched;
            if (!ending->why.isEmpty())
                fetched.error = ending->why;
            else if (reply->error() != QNetworkReply::NoError)
                fetched.error = failedText(*reply);
            else {
                fetched.body = reply->readAll();
                fetched.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
            }
            done(fetched);
        });
    }

private:
    QNetworkAccessManager *m_manager = nullptr; // made at the first fetch
};

#include "httpfetchplugin.moc"
