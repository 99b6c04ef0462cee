// Bearer tokens as a client may send them. Most inputs are taken as the token itself; the others
// as the payload of a token that the fuzzer signs with the sandbox's secret, so that the reading
// of the claims behind the signature check is reached too. A token the service accepts must name
// a time after now; a token it issued must come back with its own claims; base64url has one
// spelling for each byte string.

#include "sandbox_fixture.h"

#include "crypto.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

void fail(const char *what, const std::string &token)
{
    std::fprintf(stderr, "%s: %s\n", what, token.c_str());
    std::abort();
}

std::string signedToken(const std::string &payload)
{
    const std::string signingInput = sandbox::crypto::base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})") + "." +
                                     sandbox::crypto::base64UrlEncode(payload);
    return signingInput + "." +
           sandbox::crypto::base64UrlEncode(sandbox::crypto::hmacSha256(SandboxFixture::secret, signingInput));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    SandboxFixture &fixture = SandboxFixture::instance();
    FuzzedDataProvider input(data, size);
    const int mode = input.ConsumeIntegralInRange(0, 3);
    if (mode == 0) {
        const std::int64_t leadId = input.ConsumeIntegral<std::int64_t>();
        const std::string issued = fixture.tokens.issue(leadId);
        const auto claims = fixture.tokens.verify(issued);
        if (!claims || claims->leadId != leadId || claims->expiresAt != SandboxFixture::now + SandboxFixture::lifetime)
            fail("an issued token did not verify as issued", issued);
        return 0;
    }
    const std::string rest = input.ConsumeRemainingBytesAsString();
    // Each byte string has one spelling, or a signature could be altered and still verify.
    const auto decoded = sandbox::crypto::base64UrlDecode(rest);
    if (decoded && sandbox::crypto::base64UrlEncode(*decoded) != rest)
        fail("a second spelling of the same bytes was read", rest);
    if (sandbox::crypto::base64UrlDecode(sandbox::crypto::base64UrlEncode(rest)) != rest)
        fail("bytes did not survive their encoding", rest);
    const std::string token = mode == 1 ? signedToken(rest) : rest;
    const auto claims = fixture.tokens.verify(token);
    if (claims && claims->expiresAt <= SandboxFixture::now)
        fail("an expired token was accepted", token);

    // Mode 3 sends the input as the whole header, "Bearer " or not.
    const std::string header = mode == 3 ? token : "Bearer " + token;
    const std::string prefix = "Bearer ";
    const auto named =
        header.rfind(prefix, 0) == 0 ? fixture.tokens.verify(header.substr(prefix.size())) : std::nullopt;
    httplib::Request request;
    request.set_header("Authorization", header);
    const auto lead = fixture.authenticator.fromBearer(request);
    if (lead && (!named || lead->id != named->leadId))
        fail("the bearer named another application than its token", header);
    return 0;
}
