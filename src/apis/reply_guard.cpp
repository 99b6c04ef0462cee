#include "apis/reply_guard.h"

#include "apis/tls_pins.h"

#include <QNetworkReply>
#include <QSslConfiguration>

namespace ekyc {

namespace {
// What Qt's HTTP stack may hold ahead of the reads; with it, no more than this and the answer's
// allowed length are ever in memory for one reply.
constexpr qint64 readBufferBytes = 64 * 1024;
} // namespace

ReplyGuard::ReplyGuard(QNetworkReply &reply, const Bounds &bounds) : QObject(&reply), m_reply(reply), m_bounds(bounds)
{
    // Qt hands the size to its HTTP thread only once that thread has the request. A request with a
    // body gets there from the event loop, after the body is taken in (events run in the order
    // they were posted, so the call queued here comes after it and reaches the HTTP thread before
    // any answer); the later calls cover whatever Qt does otherwise.
    const auto limitReadBuffer = [this] { m_reply.setReadBufferSize(readBufferBytes); };
    limitReadBuffer();
    QMetaObject::invokeMethod(this, limitReadBuffer, Qt::QueuedConnection);
    connect(&m_reply, &QNetworkReply::requestSent, this, limitReadBuffer);
    connect(&m_reply, &QNetworkReply::metaDataChanged, this, limitReadBuffer);
    connect(&m_reply, &QNetworkReply::metaDataChanged, this, &ReplyGuard::checkDeclaredLength);
    connect(&m_reply, &QNetworkReply::readyRead, this, &ReplyGuard::readAvailable);
    if (!m_bounds.pins.isEmpty())
        connect(&m_reply, &QNetworkReply::encrypted, this, &ReplyGuard::checkCertificateChain);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { end(QStringLiteral("no whole answer within %1 ms").arg(m_bounds.deadlineMs)); });
    connect(&m_reply, &QNetworkReply::finished, &m_deadline, &QTimer::stop);
    m_deadline.start(m_bounds.deadlineMs);
}

void ReplyGuard::readAvailable()
{
    if (!m_failure.isEmpty())
        return;
    const qint64 room = m_bounds.maxAnswerBytes - m_body.size();
    // One byte past the room tells an answer that is too long from one that fills it exactly.
    m_body += m_reply.read(std::min(m_reply.bytesAvailable(), room + 1));
    if (m_body.size() > m_bounds.maxAnswerBytes)
        end(QStringLiteral("the answer is longer than %1 bytes").arg(m_bounds.maxAnswerBytes));
}

void ReplyGuard::checkDeclaredLength()
{
    const QVariant declared = m_reply.header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && declared.toLongLong() > m_bounds.maxAnswerBytes)
        end(QStringLiteral("the answer declares %1 bytes, more than %2")
                .arg(declared.toLongLong())
                .arg(m_bounds.maxAnswerBytes));
}

void ReplyGuard::checkCertificateChain()
{
    if (!tls_pins::chainHoldsPin(m_reply.sslConfiguration().peerCertificateChain(), m_bounds.pins))
        end(QStringLiteral("the service's certificate chain holds none of the pinned keys"));
}

void ReplyGuard::end(QString why)
{
    if (!m_failure.isEmpty())
        return;
    m_failure = std::move(why);
    m_body.clear();
    m_deadline.stop();
    // Finishes the reply at once: whoever awaits it runs on before abort() returns.
    if (!m_reply.isFinished())
        m_reply.abort();
}

} // namespace ekyc
