// The backend's profile answer ("GET /api/auth/me"), read as the profile provider reads it.

#include "core/common/exception.h"
#include "core/net/http_client.h"
#include "features/profile/models/user_profile.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

using namespace liftora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const HttpResponse response{200, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))};
    try {
        const UserProfile profile = UserProfile::fromJson(response.json());
        FUZZ_CHECK(profile.createdAt.isValid() && profile.updatedAt.isValid());
        // The shown name and initials are computed from whatever was read.
        const QString name = shownName(profile.displayName, std::nullopt);
        FUZZ_CHECK(!name.isEmpty());
        computeInitials(name);
    } catch (const Exception &e) {
        FUZZ_CHECK(e.message().startsWith(QStringLiteral("Invalid profile: ")));
    }
    return 0;
}
