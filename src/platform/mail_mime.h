#pragma once
// Turns a MailMessage into what libcurl sends: the MIME tree (multipart/mixed
// with UTF-8 quoted-printable text parts and base64 attachments), the top-level
// headers and the envelope.
#include <QByteArray>

#include <curl/curl.h>

#include <memory>

namespace platform {

class MailMessage;

struct CurlMimeFree {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct CurlSlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlMime = std::unique_ptr<curl_mime, CurlMimeFree>;
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistFree>;

struct ComposedMail {
    CurlMime mime;
    CurlSlist headers;    // Date, From, Sender, To, Cc, Subject, Message-ID
    CurlSlist recipients; // envelope: To and Cc addresses
    QByteArray envelopeFrom;
};

// Throws SmtpError when an address, a content type or an attachment cannot be
// used; nothing has been sent then.
ComposedMail composeMail(CURL* curl, const MailMessage& message);

} // namespace platform
