// The program a feature's view module is linked into whole, with only the layers below it: the
// link fails when the feature calls into another feature or the app (src/CMakeLists.txt).
int main()
{
    return 0;
}
