// placeholder, filled in later
namespace dz {}
