// Colour comparison with room for 8-bit rounding of computed alphas.
.pragma library

function near(actual, expected) {
    const e = Qt.color(expected)
    return Math.abs(actual.r - e.r) < 0.01 && Math.abs(actual.g - e.g) < 0.01
        && Math.abs(actual.b - e.b) < 0.01 && Math.abs(actual.a - e.a) < 0.01
}
