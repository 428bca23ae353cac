#pragma once

#include <QString>

namespace liftora::test {

// An origin on this machine where nothing answers: a loopback TCP port this process holds bound
// but never listens on, so every connection is refused at once and no other program (a stand-in
// someone started on the default ports, another suite) can take the port while the test runs.
// Apps under test that need no server point here instead of the build's default origins.
QString closedOrigin();

} // namespace liftora::test
