// The identity server's token answer, read as the sign-in and refresh flows read it: the body
// through HttpResponse::json(), then the three fields the session needs.

#include "core/auth/auth_service.h"
#include "core/common/exception.h"
#include "core/net/http_client.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

using namespace liftora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const HttpResponse response{200, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))};
    try {
        const AuthTokens tokens = AuthService::readTokenResponse(response.json());
        // What is stored is what was read.
        const std::optional<AuthTokens> stored = AuthTokens::fromJson(tokens.toJson());
        FUZZ_CHECK(stored && stored->accessToken == tokens.accessToken && stored->refreshToken == tokens.refreshToken);
    } catch (const Exception &e) {
        FUZZ_CHECK(!e.message().isEmpty());
    }
    return 0;
}
