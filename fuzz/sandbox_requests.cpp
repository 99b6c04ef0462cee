// Raw HTTP requests through the HTTP library's request reading into handlers that read them as
// the sandbox's do: the bearer token, a JSON body with typed fields, a multipart upload and the
// structure check of its file. A request is answered or refused with sandbox::ApiError; any other
// exception is a fault the sandbox would answer with a bare 500.

#include "sandbox_fixture.h"

#include "api.h"
#include "media_check.h"

#include <httplib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

// The request's bytes as a connection would deliver them; the answer goes nowhere.
class InputStream final : public httplib::Stream {
public:
    InputStream(const std::uint8_t *data, std::size_t size) : m_data(data), m_left(size) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char *ptr, std::size_t size) override
    {
        const std::size_t count = std::min(size, m_left);
        std::memcpy(ptr, m_data, count);
        m_data += count;
        m_left -= count;
        return ssize_t(count);
    }
    ssize_t write(const char *, std::size_t size) override { return ssize_t(size); }
    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        ip = "127.0.0.1";
        port = 40000;
    }
    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        ip = "127.0.0.1";
        port = 8080;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    const std::uint8_t *m_data;
    std::size_t m_left;
};

void refused(httplib::Response &response, const sandbox::ApiError &error)
{
    response.status = error.httpStatus;
    response.set_content(error.code, "text/plain");
}

class RequestServer final : public httplib::Server {
public:
    RequestServer()
    {
        Post("/json", [](const httplib::Request &request, httplib::Response &response) {
            SandboxFixture::instance().authenticator.fromBearer(request);
            try {
                const sandbox::JsonBody body = sandbox::JsonBody::parse(request);
                const std::string phone = body.text("phone", 10);
                const bool accepted = body.flag("accepted");
                response.set_content(phone + (accepted ? "+" : "-"), "text/plain");
            } catch (const sandbox::ApiError &error) {
                refused(response, error);
            }
        });
        Post("/upload", [](const httplib::Request &request, httplib::Response &response) {
            SandboxFixture::instance().authenticator.fromBearer(request);
            if (!request.is_multipart_form_data() || !request.has_file("file")) {
                response.status = 400;
                return;
            }
            const httplib::MultipartFormData file = request.get_file_value("file");
            const bool jpeg = sandbox::media::isJpeg(file.content);
            const bool mp4 = sandbox::media::isMp4(file.content);
            response.set_content(file.filename + (jpeg ? " jpeg" : "") + (mp4 ? " mp4" : ""), "text/plain");
        });
        set_exception_handler([](const httplib::Request &, httplib::Response &, std::exception_ptr thrown) {
            try {
                std::rethrow_exception(thrown);
            } catch (const std::exception &error) {
                std::fprintf(stderr, "a request escaped its handler with: %s\n", error.what());
            } catch (...) {
                std::fprintf(stderr, "a request escaped its handler with something not an exception\n");
            }
            std::abort();
        });
    }

    void serve(const std::uint8_t *data, std::size_t size)
    {
        InputStream stream(data, size);
        bool closed = false;
        process_request(stream, true, closed, nullptr);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static RequestServer server;
    server.serve(data, size);
    return 0;
}
