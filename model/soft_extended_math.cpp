// SPDX-License-Identifier: GPL-3.0-or-later
// Square root, sine, cosine, exponential and logarithm of the software extended type. The
// kernels run in 128-bit fixed point, so the one rounding to 64 bits at the end is the only
// one that matters: the results are correctly rounded but for arguments within about 2^-100
// of a rounding tie.
#include "soft_extended.h"

#include <cmath>
#include <cstddef>

// Where words multiply by halves (WebAssembly), a product left out is worth a test; where the
// processor multiplies into two words, it is not. Defined from outside, either way is built
// anywhere, so that both can be tested on one machine.
#ifndef STERNPENDEL_SOFT_SHORT_PRODUCTS
#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
#define STERNPENDEL_SOFT_SHORT_PRODUCTS 0
#else
#define STERNPENDEL_SOFT_SHORT_PRODUCTS 1
#endif
#endif

namespace orbit {

namespace {

using namespace soft_detail;

// 2/pi from its 2^-1 bit on, 64 bits a word: enough for the largest exponent, plus the
// 256 bits that the reduction keeps below the quadrant.
constexpr std::uint64_t TwoOverPi[] = {
    0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041, 0xfe5163abdebbc561,
    0xb7246e3a424dd2e0, 0x06492eea09d1921c, 0xfe1deb1cb129a73e, 0xe88235f52ebb4484,
    0xe99c7026b45f7e41, 0x3991d639835339f4, 0x9c845f8bbdf9283b, 0x1ff897ffde05980f,
    0xef2f118b5a0a6d1f, 0x6d367ecf27cb09b7, 0x4f463f669e5fea2d, 0x7527bac7ebe5f17b,
    0x3d0739f78a5292ea, 0x6bfb5fb11f8d5d08, 0x56033046fc7b6bab, 0xf0cfbc209af4361d,
    0xa9e391615ee61b08, 0x6599855f14a06840, 0x8dffd8804d732731, 0x06061556ca73a8c9,
    0x60e27bc08c6b47c4, 0x19c367cddce8092a, 0x8359c4768b961ca6, 0xddaf44d15719053e,
    0xa5ff07053f7e33e8, 0x32c2de4f98327dbb, 0xc33d26ef6b1e5ef8, 0x9f3a1f35caf27f1d,
    0x87f121907c7c246a, 0xfa6ed5772d30433b, 0x15c614b59d19c3c2, 0xc4ad414d2c5d000c,
    0x467d862d71e39ac6, 0x9b0062337cd2b497, 0xa7b4d55537f63ed7, 0x1810a3fc764d2a9d,
    0x64abd770f87c6357, 0xb07ae715175649c0, 0xd9d63b3884a7cb23, 0x24778ad623545ab9,
    0x1f001b0af1dfce19, 0xff319f6a1e666157, 0x9947fbacd87f7eb7, 0x652289e83260bfe6,
    0xcdc4ef09366cd43f, 0x5dd7de16de3b5892, 0x9bde2822d2e88628, 0x4d58e232cac616e3,
    0x08cb7de050c017a7, 0x1df35be01834132e, 0x6212830148835b8e, 0xf57fb0adf2e91e43,
    0x4a48d36710d8ddaa, 0x425faece616aa428, 0x0ab499d3f2a6067f, 0x775c83c2a3883c61,
    0x78738a5a8cafbdd7, 0x6f63a62dcbbff4ef, 0x818d67c12645ca55, 0x36d9cad2a8288d61,
    0xc277c9121426049b, 0x4612c459c444c5c8, 0x91b24df31700ad43, 0xd4e5492910d5fdfc,
    0xbe00cc941eeece70, 0xf53e1380f1ecc3e7, 0xb328f8c79405933e, 0x71c1b3092ef3450b,
    0x9c12887b20ab9fb5, 0x2ec292472f327b6d, 0x550c90a7721fe76b, 0x96cb314a1679e279,
    0x4189dff49794e884, 0xe6e29731996bed88, 0x365f5f0efdbbb49a, 0x486ca46742727132,
    0x5d8db8159f09e5bc, 0x25318d3974f71c05, 0x30010c0d68084b58, 0xee2c90aa4702e774,
    0x24d6bda67df77248, 0x6eef169fa6948ef6, 0x91b45153d1f20acf, 0x3398207e4bf56863,
    0xb25f3edd035d407f, 0x8985295255c06437, 0x10d86d324832754c, 0x5bd4714e6e5445c1,
    0x090b69f52ad56614, 0x9d072750045ddb3b, 0xb4c576ea17f9877d, 0x6b49ba271d296996,
    0xacccc65414ad6ae2, 0x9089d98850722cbe, 0xa4049407777030f3, 0x27fc00a871ea49c2,
    0x663de06483dd9797, 0x3fa3fd94438c860d, 0xde41319d39928c70, 0xdde7b7173bdf082b,
    0x3715a0805c93805a, 0x921110d8e80faf80, 0x6c4bffdb0f903876, 0x185915a562bbcb61,
    0xb989c7bd401004f2, 0xd2277549f6b6ebbb, 0x22dbaa140a2f2689, 0x768364333b091a94,
    0x0eaa3a51c2a31dae, 0xedaf12265c4dc26d, 0x9c7a2d9756c0833f, 0x03f6f0098c402b99,
    0x316d07b43915200c, 0x5bc3d8c492f54bad, 0xc6a5ca4ecd37a736, 0xa9e69492ab6842dd,
    0xde6319ef8c76528b, 0x6837dbfcaba1ae31, 0x15dfa1ae00dafb0c, 0x664d64b705ed3065,
    0x29bf56573aff47b9, 0xf96af3be75df9328, 0x3080abf68c6615cb, 0x040622fa1de4d9a4,
    0xb33d8f1b5709cd36, 0xe9424ea4be13b523, 0x331aaaf0a8654fa5, 0xc1d20f3f0bcd785b,
    0x76f923048b7b7217, 0x8953a6c6e26e6f00, 0xebef584a9bb7dac4, 0xba66aacfcf761d02,
    0xd12df1b1c1998c77, 0xadc3da4886a05df7, 0xf480c62ff0ac9aec, 0xddbc5c3f6dded01f,
    0xc790b6db2a3a25a3, 0x9aaf009353ad0457, 0xb6b42d297e804ba7, 0x07da0eaa76a1597b,
    0x2a12162db7dcfde5, 0xfafedb89fdbe896c, 0x76e4fca90670803e, 0x156e85ff87fd073e,
    0x2833676186182aea, 0xbd4dafe7b36e6d8f, 0x3967955bbf3148d7, 0x8416df30432dc735,
    0x6125ce70c9b8cb30, 0xfd6cbfa200a4e46c, 0x05a0dd5a476f21d2, 0x1262845cb9496170,
    0xe0566b0152993755, 0x50b7d51ec4f1335f, 0x6e13e4305da92e85, 0xc3b21d3632a1a4b7,
    0x08d4b1ea21f716e4, 0x698f77ff2780030c, 0x2d408da0cd4f99a5, 0x20d3a2b30a5d2f42,
    0xf9b4cbda11d0be7d, 0xc1db9bbd17ab81a2, 0xca5c6a0817552e55, 0x0027f0147f8607e1,
    0x640b148d4196debe, 0x872afddab6256b34, 0x897bfef3059ebfb9, 0x4f6a68a82a4a5ac4,
    0x4fbcf82d985ad795, 0xc7f48d4d0da63a20, 0x5f57a4b13f149538, 0x800120cc86dd71b6,
    0xdec9f560bf11654d, 0x6b0701acb08cd0c0, 0xb24855510efb1ec3, 0x72953b06a33540c0,
    0x7bdc06cc45e0fa29, 0x4ec8cad641f3e8de, 0x647cd8649b31bed9, 0xc397a4d45877c5e3,
    0x6913daf03c3aba46, 0x18465f7555f5bdd2, 0xc6926e5d2eaced44, 0x0e423e1c87c461e9,
    0xfd29f3d6e7ca7c22, 0x35916fc5e0088dd7, 0xffe26a6ec6fdb0c1, 0x0893745d7cb2ad6b,
    0x9d6ecd7b723e6a11, 0xc6a9cff7df7329ba, 0xc9b55100b70db2e2, 0x24ba74607de58ad8,
    0x742c150d0c188194, 0x667e162901767a9f, 0xbefdfdef4556367e, 0xd913d9ecb9ba8bfc,
    0x97c427a831c36ef1, 0x36c59456a8d8b5a8, 0xb40ecccf2d891234, 0x576f89562ce3ce99,
    0xb920d6aa5e6b9c2a, 0x3ecc5f114a0bfdfb, 0xf4e16d3b8e2c86e2, 0x84d4e9a9b4fcd1ee,
    0xefc9352e61392f44, 0x2138c8d91b0afc81, 0x6a4afbd81c2f84b4, 0x538c994ecc2254dc,
    0x552ad6c6c096190b, 0xb8701a649569605a, 0x26ee523f0f117f11, 0xb5f4f5cbfc2dbc34,
    0xeebc34cc5de8605e, 0xdd9b8e67ef3392b8, 0x17c99b5861bc57e1, 0xc68351103ed84871,
    0xdddd1c2da118af46, 0x2c21d7f359987ad9, 0xc0549efa864ffc06, 0x56ae79e536228922,
    0xad38dc9367aae855, 0x3826829be7caa40d, 0x51b133990ed7a948, 0x0569f0b265a7887f,
    0x974c8836d1f9b392, 0x214a827b21cf98dc, 0x9f405547dc3a74e1, 0x42eb67df9dfe5fd4,
    0x5ea4677b7aacbaa2, 0xf65523882b55ba41, 0x086e59862a218347, 0x39e6e389d49ee540,
    0xfb49e956ffca0f1c, 0x8a59c52bfa94c5c1, 0xd3cfc50fae5adb86, 0xc5476243853b8621,
    0x94792c8761107b4c, 0x2a1a2c8012bf4390, 0x2688893c78e4c4a8, 0x7bdbe5c23ac4eaf4,
    0x268a67f7bf920d2b, 0xa365b1933d0b7cbd, 0xdc51a463dd27dde1, 0x6919949a9529a828,
    0xce68b4ed09209f44, 0xca984e638270237c, 0x7e32b90f8ef5a7e7, 0x561408f1212a9db5,
    0x4d7e6f5119a5abf9, 0xb5d6df8261dd9602, 0x36169f3ac4a1a283, 0x6ded727a8d39a9b8,
    0x825c326b5b2746ed, 0x34007700d255f4fc, 0x4d59018071e0e13f, 0x89b295f364a8f1ae,
    0xa74b38fc4ceab2bb, 0x47270babc3a734ba,
};

constexpr TWords HalfPiQ127 = {0xc90fdaa22168c234, 0xc4c6628b80dc1cd1};
constexpr TUInt128 Ln2Q112 = Make128(0x0000b17217f7d1cf, 0x79abc9e3b39803f3);
constexpr std::uint64_t Sqrt2Q63 = 0xb504f333f9de6484;
constexpr TWords OneQ127 = {IntegerBit, 0};

// 1/3!, 1/5!, ... 1/21! in Q128.
constexpr TWords SineCoefficients[] = {
    {0x2aaaaaaaaaaaaaaa, 0xaaaaaaaaaaaaaaab},
    {0x0222222222222222, 0x2222222222222222},
    {0x000d00d00d00d00d, 0x00d00d00d00d00d0},
    {0x00002e3bc74aad8e, 0x671f5583911ca003},
    {0x0000006b99159fd5, 0x138e3f9d1f92e0df},
    {0x00000000b092309d, 0x43684be51c198e92},
    {0x0000000000d73f9f, 0x399dc0f88ec32b58},
    {0x000000000000ca96, 0x3b81856a53593029},
    {0x0000000000000097, 0xa4da340a0ab92651},
    {0x0000000000000000, 0x5c6e3bdb73d5c630},
};
// 1/2!, 1/4!, ... 1/20! in Q128.
constexpr TWords CosineCoefficients[] = {
    {0x8000000000000000, 0x0000000000000000},
    {0x0aaaaaaaaaaaaaaa, 0xaaaaaaaaaaaaaaab},
    {0x005b05b05b05b05b, 0x05b05b05b05b05b0},
    {0x0001a01a01a01a01, 0xa01a01a01a01a01a},
    {0x0000049f93edde27, 0xd71cbbc05b4fa99a},
    {0x00000008f76c77fc, 0x6c4bdaa26d4c3d68},
    {0x000000000c9cba54, 0x603e4e905d6f8a2f},
    {0x00000000000d73f9, 0xf399dc0f88ec32b6},
    {0x0000000000000b41, 0x3c31dcbecbbdd802},
    {0x0000000000000007, 0x950ae900808941ea},
};
// sin(j/128) and cos(j/128) for j = 0 to 101, the grid over [0, pi/4], in Q127 rounded to
// nearest.
constexpr int GridCount = 102;
constexpr TWords GridSine[GridCount] = {
    {0x0000000000000000, 0x0000000000000000}, {0x00ffff5555777774, 0x3743a27309108086},
    {0x01fffaaaaeeeed4e, 0xd549c6560f889ee5}, {0x02ffee0020664aa0, 0xf7f15a8a9399b39c},
    {0x03ffd555dddd0dd1, 0x95fc826eda8f232b}, {0x04ffacac4b51754a, 0x762a101e8e08a324},
    {0x05ff70040cbeea2a, 0x66420b916686623b}, {0x06ff1b5e161b6b03, 0x1c9fa07b7e46c206},
    {0x07feaabbbb53b6ad, 0x2e92cd97b496a565}, {0x08fe1a1ec045f741, 0x859a32188361b3fa},
    {0x09fd658968baad4d, 0xbcdd5acd72e93c65}, {0x0afc88fe885b9b5f, 0xcf61fa82ddfbb737},
    {0x0bfb808192a8720d, 0x7e168c00280d0804}, {0x0cfa4816aae8fca4, 0xd2dafd583b82bff7},
    {0x0df8dbc2b41c8ebd, 0x23083bd4998f94ac}, {0x0ef7378b60e672ea, 0xf071d048e98d590d},
    {0x0ff5577743771ae5, 0x034d43390fc4fc2d}, {0x10f3378ddd71d176, 0x11a1c93c3e7939d7},
    {0x11f0d3d7afceaea4, 0x41abd9a2596d28bd}, {0x12ee285e4ab88e86, 0xcbc3e8847ea1c67b},
    {0x13eb312c5d66cb51, 0xf599ad9b2e43eaca}, {0x14e7ea4dc5f27b32, 0x93b65580e5f82135},
    {0x15e44fcfa126f2a4, 0x2ef3e701d928a4a9}, {0x16e05dc05a4d4bff, 0xd9a746e8fc6dcefc},
    {0x17dc102fbaf2b515, 0xab50e23c97c2b12c}, {0x18d7632efaa943b7, 0xc17674d11ab38992},
    {0x19d252d0cec31233, 0x887b016226fa7d29}, {0x1accdb297a0764cc, 0xef895052642b0ef1},
    {0x1bc6f84edc619967, 0x0695a9ec32ac1723}, {0x1cc0a6588289a29e, 0x5cbd90de0e53519c},
    {0x1db9e15fb5a5cfb3, 0x477ca4ce40f86cb3}, {0x1eb2a57f8ae5a2bd, 0x07e542a34c55d198},
    {0x1faaeed4f31576ba, 0x89debdc7351e8b1b}, {0x20a2b97eca2ab732, 0x39eb101389c46ea4},
    {0x219a019de6c86b30, 0x27af9b60ea5c2229}, {0x2290c35529bbd590, 0x5df92927a971d035},
    {0x2386fac98d70eca3, 0x03b7f06e7fa3ff19}, {0x247ca422355e6b58, 0x7bfe6588073d0d93},
    {0x2571bb887d693e45, 0x54e267cb601a8cdd}, {0x26663d28093f0ef0, 0x65b5a061816328fc},
    {0x275a252ed3a7b001, 0x03d550487839a714}, {0x284d6fcd3dcd2d07, 0xb1c547d1d3050cca},
    {0x294019361e7a40c1, 0x1dd35d8475641610}, {0x2a321d9ed14ef4d9, 0xab8aaf77879997da},
    {0x2b23793f45eb2e5f, 0x1d2eb0ff832b9148}, {0x2c1428520f0eea36, 0x3fb017512266dde0},
    {0x2d04271471afed13, 0xbb6fedddaa98eba6}, {0x2df371c67404aaa1, 0x5e0a774ed069b242},
    {0x2ee204aaec8427a4, 0x54a33ad124c6f2ec}, {0x2fcfdc0790da9b24, 0xe2192a052871162a},
    {0x30bcf42504d292c5, 0x2074dafd6701f293}, {0x31a9494ee9325ea2, 0x501753b3192ec554},
    {0x3294d7d3ea8d894b, 0x18f60cbe05420509}, {0x337f9c05d00a2084, 0xf1cd1905851fd2ff},
    {0x346992398a1993cb, 0x9de3895e62666ee2}, {0x3552b6c74124eda7, 0x5b053b0ff1fcf2ad},
    {0x363b060a642c2d28, 0xede9a33057362956}, {0x37227c61b758850e, 0x3a96849e007a6a3e},
    {0x3809162f62814646, 0x7f99d5fa7e9a0666}, {0x38eecfd8ffa33bc2, 0x9d65cb854fb394e3},
    {0x39d3a5c7a94a3db4, 0x0dd7b494759fd811}, {0x3ab7946808ecc294, 0x52253afe14e3bcdf},
    {0x3b9a982a65393486, 0xa6370b8feccf359d}, {0x3c7cad82b054d1de, 0xb6fbdecc0ee1c631},
    {0x3d5dd0e8960bdfd0, 0xec9786c9fb06f6cd}, {0x3e3dfed789f2f68b, 0x9097c53a92dfd88a},
    {0x3f1d33ced5792e33, 0xb2a15e5a014684b2}, {0x3ffb6c51a5eaf47d, 0x2a64ba416da8acf0},
    {0x40d8a4e71a6552d2, 0x73287c684fea6b55}, {0x41b4da1a51b96d3f, 0x5ae4538ff1b670f0},
    {0x4290087a78400290, 0x9bc5ec6eb0a3a9e8}, {0x436a2c9ad59cb65a, 0x7210f4116f72a79b},
    {0x44434312da70edd9, 0x1899880998112939}, {0x451b487e2dfe08df, 0xca9af139cd42897a},
    {0x45f2397cbbb6c04d, 0x795c40b8921eb1eb}, {0x46c812b2c0bf73c1, 0xcde71e689403008d},
    {0x479cd0c8d95d3091, 0x51fd27a0ead1ffea}, {0x4870706c0e533c3c, 0xb6649647546140ae},
    {0x4942ee4de22eecf5, 0x1e8122bde672ce21}, {0x4a1447245e819afe, 0x20e265e949024bd4},
    {0x4ae477aa21087605, 0xc8e24de95504f429}, {0x4bb37c9e68c209d3, 0x557e0e7e37e1455e},
    {0x4c8152c522f13df6, 0xb42095a135b3af6b}, {0x4d4df6e6f80d9c6c, 0xc9f9ebc103c0ef15},
    {0x4e1965d158a0ab77, 0x8292b627c2bcc8e5}, {0x4ee39c568a102734, 0x4d62c1687c2c132d},
    {0x4fac974db354e7c8, 0x351e3d51e080ccc2}, {0x50745392e99e4146, 0x08fd287ecf4d0b00},
    {0x513ace073ce1aac1, 0x293e195aafaa02e1}, {0x52000390c4567a4e, 0x6b58b9c12f01c1a3},
    {0x52c3f11aaadd8404, 0x36815ce33166e94a}, {0x538693953b546a5b, 0x6d076483895dba46},
    {0x5447e7f5ecd46ea3, 0xf179e3b77cf121cd}, {0x5507eb376edc9091, 0x961429069c88dc50},
    {0x55c69a59b566cc39, 0x08769a1f632ebf1d}, {0x5683f26204e84627, 0xd1d482bdd856125c},
    {0x573ff05afe3c3596, 0xcb370eb578a05244}, {0x57fa9154aa795d0b, 0x6cef7ee20b719faf},
    {0x58b3d26486b1e212, 0x267aa49dbe611dea}, {0x596bb0a58f9d5512, 0x6f96b71053bf0e52},
    {0x5a2229384d2cba94, 0x82c89bb2a1a52ce9}, {0x5ad73942de0867a8, 0xaba9c23f47c5bd18},
};
constexpr TWords GridCosine[GridCount] = {
    {0x8000000000000000, 0x0000000000000000}, {0x7fff0000555549f4, 0xa01a0196dada0c19},
    {0x7ffc000555527d28, 0xa28a03a5ef356723}, {0x7ff7001affdf99ae, 0x6dae86977bcf24ae},
    {0x7ff00055549f4ac4, 0xabb6d2764a4a37dd}, {0x7fe700d0529ee866, 0x47d2f9b166fc7da8},
    {0x7fdc01aff7e67b3a, 0x6254fcdb950a0c1b}, {0x7fcf032040e8c4a4, 0x2b6deee07331c72a},
    {0x7fc0055527d34d32, 0x8387b99426f10adc}, {0x7faf088aa3be7c2f, 0x269269ea98ee278e},
    {0x7f9c0d04a7bdbb8d, 0x02f320da41a5f031}, {0x7f87130f21cfabf5, 0x2b1b7d41dafec53f},
    {0x7f701afdf9ae6d31, 0x902b535f8db59470}, {0x7f57252d0f7fffb4, 0x625cd2c1b41ccb5b},
    {0x7f3c32003a66c47a, 0x8f5e1b461ab08d95}, {0x7f1f41e346f22107, 0x5d2447db685086d9},
    {0x7f005549f56f4db6, 0x8f35094efb78c673}, {0x7edf6caff81a5521, 0xdadf4f65ab1316a6},
    {0x7ebc8898f12f4bd5, 0xaa63d98bb12e9661}, {0x7e97a99070dbc810, 0x4da6ed17cc7bce55},
    {0x7e70d029f310a1c5, 0xb6b063b74622df85}, {0x7e47fd00dd3403a0, 0xbf02cb1586cfef90},
    {0x7e1d30b87bb3d639, 0xaeb1eccd4ea1cf0f}, {0x7df06bfbff788f38, 0x5521dc55fa7b522c},
    {0x7dc1af7e7b386e96, 0x737f3c9234bf750a}, {0x7d90fbfae0ab34b5, 0x80560ff14562febb},
    {0x7d5e5233fd9e5c78, 0xe834f80ec7519d6f}, {0x7d29b2f478e9e513, 0xdf0edaebb57326cc},
    {0x7cf31f0ecf45b7b7, 0x9714b5d72daf6ce1}, {0x7cba975d4fffb5cc, 0x4215f56d582a5499},
    {0x7c801cc219927cdc, 0xa020b60cc25b65f7}, {0x7c43b027161cedd9, 0x072762c1282cd3c5},
    {0x7c05527df7ba85d3, 0xc1e99e5cafca7c52}, {0x7bc504c034bc96d5, 0x5e4f7212c8dbe2d3},
    {0x7b82c7ef03c46fe4, 0x02dc7f443c4f27a1}, {0x7b3e9d1357be83d5, 0x25eb6a157c600340},
    {0x7af8853ddbbe9efd, 0x060ed45abc213c19}, {0x7ab08186eebd3c4b, 0x0754fa51963290ab},
    {0x7a66930e9f360add, 0x9b4e43ac31869560}, {0x7a1abafca6a7b593, 0x97afdbb58a695325},
    {0x79ccfa8064f4fe9b, 0xd74cab931ed5c43c}, {0x797d52d0dba7417e, 0xb0fd02fc8bb9c074},
    {0x792bc52ca9126e97, 0x35fd17597cce633a}, {0x78d852da035a936c, 0x4362aff56e4686e6},
    {0x7882fd26b35b03d3, 0x3ea2702139290222}, {0x782bc5680f6f383f, 0xd1ce04ee35cc257f},
    {0x77d2acfaf61d761d, 0x2758198c93c516a1}, {0x7777b543c8a35785, 0xfcdcaf517505606a},
    {0x771adfae65644829, 0x66c8eedb9a69d23f}, {0x76bc2dae223a0da2, 0x49e2b5e5ce99c50b},
    {0x765ba0bdc6a771ff, 0x61bd5d2039d52479}, {0x75f93a5f85ed27b1, 0x223f2b5049b133cc},
    {0x7594fc1cf900fe89, 0xdc9bcb413c8b53c8}, {0x752ee787186781f3, 0x4bb77858f61328b0},
    {0x74c6fe3635f018f3, 0x06e9844e5ee8c53b}, {0x745d41c9f653c10d, 0x52b1ec1a48db0809},
    {0x73f1b3e94ab67d8b, 0x5b5508f2a0ce6803}, {0x738456426a0b951f, 0x139bb31109a14f0a},
    {0x73152a8aca5cb853, 0xb858aea0ea607242}, {0x72a4327f19f42bae, 0x55fade872e78d8d4},
    {0x72316fe3386a10d5, 0x9e8d0ac8091478a3}, {0x71bce4822f94ea8b, 0xe24045524be102be},
    {0x7146922e2c5d77b9, 0x112f11955e001e22}, {0x70ce7ac077760235, 0x50a117d3a403f678},
    {0x7054a0196df53e76, 0xdeeeced17d7d6cc3}, {0x6fd9042079d4d9b7, 0xbd71628a9a14485b},
    {0x6f5ba8c40a53d498, 0xdde6446084e6a0e3}, {0x6edc8ff98c3cc8b9, 0x5e92296851c44fa9},
    {0x6e5bbbbd62103828, 0xb4798f1f5bc0674e}, {0x6dd92e12dc13060a, 0x7b73de4c764c8db8},
    {0x6d54e90430413831, 0xfef28e04f42af4ca}, {0x6cceeea2722521ea, 0x6a51d1f6ca902083},
    {0x6c4741058a93188e, 0xeab0f7de060d4d2a}, {0x6bbde24c2f49d303, 0xe4ec345c835de35e},
    {0x6b32d49bda77958f, 0xb6a8dd6b6cc45221}, {0x6aa61a20c2244bfe, 0x47c29f832af8dd35},
    {0x6a17b50dcf80b466, 0xf818e17b1e46c982}, {0x6987a79c961abd58, 0x330e2fd453ecd933},
    {0x68f5f40d4af73a97, 0x245135e6996b7491}, {0x68629ca6bb91140c, 0xaf12b9b601aba384},
    {0x67cda3b644be12e2, 0xdff3a86e9f984758}, {0x67370b8fc979713f, 0x99112993f62206ed},
    {0x669ed68da9945172, 0x2cfcc9fa7a88440d}, {0x66050710b84c41d1, 0xff80488f08d03f72},
    {0x65699f8032c7f2f4, 0x1025de079d335073}, {0x64cca249b67a4644, 0x88ffc9ff3259eedc},
    {0x642e11e1376bdb78, 0x0a77aa3623c94b41}, {0x638df0c0f66b43ae, 0x716d2b0ad01e6510},
    {0x62ec416977240186, 0x3e03e9474c0f1a40}, {0x62490661761c7dc4, 0x8d9c413ed844427e},
    {0x61a44235de9b1899, 0xc7ff15ff4ee89c0d}, {0x60fdf779c0727fee, 0xad309f643917b220},
    {0x605628c645b57388, 0x5d1bd1f75c8658ad}, {0x5facd8baa8522034, 0x3acb494b2b3e79f2},
    {0x5f0209fc27953b8e, 0x30a4a354465fa6d1}, {0x5e55bf35fd950a54, 0xd89162ba51bb5f65},
    {0x5da7fb1954847b9f, 0x60a8c1ce5cecc9da}, {0x5cf8c05d3bee83a8, 0xb14709ad4a8414c8},
    {0x5c4811be9dd9e142, 0x5b0a5029c80b5fd1}, {0x5b95f20033d57960, 0x286dedbd0a61ebea},
    {0x5ae263ea7bed748a, 0xd63c3667a58d24c7}, {0x5a2d6a4bad894a65, 0x6e5267a076479153},
};

// 1/0!, 1/1!, ... 1/21! in Q125.
constexpr TWords ExpCoefficients[] = {
    {0x2000000000000000, 0x0000000000000000},
    {0x2000000000000000, 0x0000000000000000},
    {0x1000000000000000, 0x0000000000000000},
    {0x0555555555555555, 0x5555555555555555},
    {0x0155555555555555, 0x5555555555555555},
    {0x0044444444444444, 0x4444444444444444},
    {0x000b60b60b60b60b, 0x60b60b60b60b60b6},
    {0x0001a01a01a01a01, 0xa01a01a01a01a01a},
    {0x0000340340340340, 0x3403403403403403},
    {0x000005c778e955b1, 0xcce3eab072239400},
    {0x00000093f27dbbc4, 0xfae397780b69f533},
    {0x0000000d7322b3fa, 0xa271c7f3a3f25c1c},
    {0x000000011eed8eff, 0x8d897b544da987ad},
    {0x0000000016124613, 0xa86d097ca38331d2},
    {0x000000000193974a, 0x8c07c9d20badf146},
    {0x00000000001ae7f3, 0xe733b81f11d8656b},
    {0x000000000001ae7f, 0x3e733b81f11d8657},
    {0x0000000000001952, 0xc77030ad4a6b2605},
    {0x0000000000000168, 0x27863b97d977bb00},
    {0x0000000000000012, 0xf49b4681415724ca},
    {0x0000000000000000, 0xf2a15d201011283d},
    {0x0000000000000000, 0x0b8dc77b6e7ab8c6},
};
// 1/3, 1/5, ... 1/39 in Q128.
constexpr TWords AtanhCoefficients[] = {
    {0x5555555555555555, 0x5555555555555555},
    {0x3333333333333333, 0x3333333333333333},
    {0x2492492492492492, 0x4924924924924925},
    {0x1c71c71c71c71c71, 0xc71c71c71c71c71c},
    {0x1745d1745d1745d1, 0x745d1745d1745d17},
    {0x13b13b13b13b13b1, 0x3b13b13b13b13b14},
    {0x1111111111111111, 0x1111111111111111},
    {0x0f0f0f0f0f0f0f0f, 0x0f0f0f0f0f0f0f0f},
    {0x0d79435e50d79435, 0xe50d79435e50d794},
    {0x0c30c30c30c30c30, 0xc30c30c30c30c30c},
    {0x0b21642c8590b216, 0x42c8590b21642c86},
    {0x0a3d70a3d70a3d70, 0xa3d70a3d70a3d70a},
    {0x097b425ed097b425, 0xed097b425ed097b4},
    {0x08d3dcb08d3dcb08, 0xd3dcb08d3dcb08d4},
    {0x0842108421084210, 0x8421084210842108},
    {0x07c1f07c1f07c1f0, 0x7c1f07c1f07c1f08},
    {0x0750750750750750, 0x7507507507507507},
    {0x06eb3e45306eb3e4, 0x5306eb3e45306eb4},
    {0x0690690690690690, 0x6906906906906907},
};

// The top 128 bits of the 256-bit product. Inlined, its words stay in registers: WebAssembly
// passes a structure through memory.
[[gnu::always_inline]] inline TWords MulHigh(TWords a, TWords b) {
    if (b.High == 0) {
        // The series' smallest terms: two products instead of four.
        const TWords hl = MultiplyWords(a.High, b.Low);
        const TWords ll = MultiplyWords(a.Low, b.Low);
        return {0, AddWords(hl, {0, ll.High}).High};
    }
#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
    // Where the processor multiplies into two registers, the compiler's 128-bit sums carry
    // with its add-with-carry instructions.
    const TUInt128 hh128 = TUInt128(a.High) * b.High;
    const TUInt128 hl128 = TUInt128(a.High) * b.Low;
    const TUInt128 lh128 = TUInt128(a.Low) * b.High;
    const TUInt128 ll128 = TUInt128(a.Low) * b.Low;
    const TUInt128 middle128 = TUInt128(Low(hl128)) + Low(lh128) + High(ll128);
    return Words(hh128 + High(hl128) + High(lh128) + High(middle128));
#endif
    const TWords hh = MultiplyWords(a.High, b.High);
    const TWords hl = MultiplyWords(a.High, b.Low);
    const TWords lh = MultiplyWords(a.Low, b.High);
    const TWords ll = MultiplyWords(a.Low, b.Low);
    const TWords middle = AddWords(AddWords({0, hl.Low}, {0, lh.Low}), {0, ll.High});
    return AddWords(AddWords(hh, {0, hl.High}), AddWords({0, lh.High}, {0, middle.High}));
}

TUInt128 MulHigh(TUInt128 a, TUInt128 b) {
    return Join(MulHigh(Words(a), Words(b)));
}

// A non-negative value Significand * 2^(Exponent - 127), Significand with its top bit set,
// and its sign; zero has a zero significand.
struct TWide {
    bool Negative = false;
    int Exponent = 0;
    TWords Significand{0, 0};
};

// Q128 fixed point of the square of a value below 1.
TWords SquareQ128(const TWide& r) {
    const int shift = -(2 * r.Exponent + 2);
    const TWords square = MulHigh(r.Significand, r.Significand);
    return shift >= 128 ? TWords{0, 0} : ShiftRightWords(square, shift);
}

// Five little-endian words with two zero words either side, so that 64 bits from any bit
// between -128 and 383 come without a test of the index.
using TPaddedWords = std::uint64_t[9];

// 64 bits of the five words from bit `lowest` up; bits outside them are 0.
[[gnu::always_inline]] inline std::uint64_t Bits64(const TPaddedWords& words, int lowest) {
    const int index = (lowest >> 6) + 2;
    const int offset = lowest & 63;
    // The upper word shifted in two steps, so that an offset of 0 needs no test either.
    return words[index] >> offset | (words[index + 1] << 1) << (63 - offset);
}

// 64 bits of 2/pi from bit `position` on (bit 1 is worth 2^-1).
std::uint64_t TwoOverPiBits(int position) {
    const int index = (position - 1) / 64;
    const int offset = (position - 1) % 64;
    if (offset == 0) {
        return TwoOverPi[index];
    }
    return TwoOverPi[index] << offset | TwoOverPi[index + 1] >> (64 - offset);
}

struct TReduced {
    int Quadrant;
    TWide Remainder; // in [-pi/4, pi/4]
    // The remainder as a fraction of pi/2, Fraction * 2^(Shift - 127) with the top bit of
    // Fraction set (zero for a zero remainder), before FormRemainder multiplies it out.
    TWords Fraction{0, 0};
    int Shift = 0;
    // Whether Fraction is exact, or short by the lowest product of the reduction.
    bool Exact = true;
};

// x - k pi/2 for the nearest k, of a positive x of at least one half (Payne and Hanek):
// only the bits of 2/pi that reach the quadrant or below take part, 256 of them, so the
// remainder keeps over 120 bits even where x lies closest to a multiple of pi/2. Without
// the lowest of the four products (not exact) the sum falls short by that product, below
// 2^128 of its lowest bit: the fraction of a quadrant by less than 2^(128 - point).
[[gnu::always_inline]] inline TReduced ReduceWith(const TUnpacked& x, bool exact) {
    // Up to 2^66 the window starts at the first bit of 2/pi: its words as they stand.
    const bool fromFirstBit = x.Exponent <= 65;
    const int position = fromFirstBit ? 1 : x.Exponent - 64;
    std::uint64_t window[4];
    for (int i = 0; i < 4; ++i) {
        window[i] = fromFirstBit ? TwoOverPi[i] : TwoOverPiBits(position + 64 * i);
    }
    TPaddedWords product = {};
    std::uint64_t carry = 0;
    for (int i = exact ? 0 : 1; i < 4; ++i) {
        const TWords term = AddWords(MultiplyWords(x.Significand, window[3 - i]), {0, carry});
        product[2 + i] = term.Low;
        carry = term.High;
    }
    product[6] = carry;
    // x * 2/pi = product * 2^-point.
    const int point = position + 318 - x.Exponent;
    int quadrant = int(Bits64(product, point) & 3);
    TReduced result{};
    result.Exact = exact;
    if ((Bits64(product, point - 1) & 1) != 0) {
        // The fraction is one half or more: the next multiple is nearer, from above.
        ++quadrant;
        result.Remainder.Negative = true;
        std::uint64_t borrow = 1;
        for (int i = 2; i < 7; ++i) {
            product[i] = ~product[i] + borrow;
            borrow = borrow != 0 && product[i] == 0 ? 1 : 0;
        }
    }
    result.Quadrant = quadrant & 3;
    int top = point - 1;
    while (top >= 0 && Bits64(product, top - 63) == 0) {
        top -= 64;
    }
    if (top < 0) {
        return result; // a zero remainder: not reached by any extended value
    }
    top -= std::countl_zero(Bits64(product, top - 63));
    result.Fraction = {Bits64(product, top - 63), Bits64(product, top - 127)};
    result.Shift = top - point;
    return result;
}

// The exact reduction, where a short one will not do: seldom, so in a call of its own.
[[gnu::noinline]] TReduced Reduce(const TUnpacked& x) {
    return ReduceWith(x, true);
}

// Whether a reduction is exact or off by less than 2^-100 of its fraction, so that the
// grid's results still round as from the exact one (FormRemainder): 2^(128 - point), with
// point 319 - E below 2^66 and 254 above, against a fraction of at least 2^Shift. Near one
// half a short fraction may choose the other multiple: a remainder a hair beyond pi/4, as
// near to a tie, which the grid takes as well.
[[gnu::always_inline]] inline bool CloseEnough(const TReduced& reduced, const TUnpacked& x) {
    const int point = x.Exponent <= 65 ? 319 - x.Exponent : 254;
    return reduced.Exact || (!IsZeroWords(reduced.Fraction) && reduced.Shift >= 228 - point);
}

// 1 - z/2 * (c0 - z * (c1 - z * (c2 - ...))) in Q127, for z = r^2 in Q128 with |r| <= pi/4:
// sin r / r and cos r from their alternating Taylor coefficients. Horner form keeps every
// partial sum positive.
template <std::size_t Count>
TWords AlternatingSeries(const TWords (&coefficients)[Count], TWords z) {
    TWords sum = coefficients[Count - 1];
    for (int k = int(Count) - 2; k >= 0; --k) {
        sum = SubtractWords(coefficients[k], MulHigh(z, sum));
    }
    return SubtractWords(OneQ127, ShiftRightWords(MulHigh(z, sum), 1));
}

TWords SineOverArgument(TWords z) {
    return AlternatingSeries(SineCoefficients, z);
}

TWords Cosine(TWords z) {
    return AlternatingSeries(CosineCoefficients, z);
}

TSoftExtended SineOf(const TWide& r, TWords z) {
    const TWords product = MulHigh(r.Significand, SineOverArgument(z));
    return TSoftExtended::NormalizeRoundPack(r.Negative, r.Exponent + 1, product);
}

TSoftExtended CosineOf(TWords z) {
    return TSoftExtended::NormalizeRoundPack(false, 0, Cosine(z));
}

// Both series in one loop: the two chains of dependent products interleave.
TSoftSinCos SineAndCosineOf(const TWide& r, TWords z) {
    constexpr int Count = sizeof SineCoefficients / sizeof SineCoefficients[0];
    static_assert(Count == sizeof CosineCoefficients / sizeof CosineCoefficients[0]);
    TWords sine = SineCoefficients[Count - 1];
    TWords cosine = CosineCoefficients[Count - 1];
    for (int k = Count - 2; k >= 0; --k) {
        sine = SubtractWords(SineCoefficients[k], MulHigh(z, sine));
        cosine = SubtractWords(CosineCoefficients[k], MulHigh(z, cosine));
    }
    sine = SubtractWords(OneQ127, ShiftRightWords(MulHigh(z, sine), 1));
    cosine = SubtractWords(OneQ127, ShiftRightWords(MulHigh(z, cosine), 1));
    return {TSoftExtended::NormalizeRoundPack(r.Negative, r.Exponent + 1,
                                              MulHigh(r.Significand, sine)),
            TSoftExtended::NormalizeRoundPack(false, 0, cosine)};
}

// The series above run to 2^-77 of the result (cosine at pi/4 is the worst). Near the grid
// point j/128 a few terms come within 2^-77.5: sin(j/128 + b) and cos(j/128 + b) from the
// grid's values and the short series of b, |b| <= 1/256, with sin b / b to b^6 (2^-82.5 left
// out) and cos b to b^8 (2^-101), their inner sums to 64 bits (2^-78.5 once scaled by b^2),
// their products short by less than 2^-92 (the low words' products from their top halves).
// The two approximate the same remainder, within 2^-76 of each other; where that cannot move
// the result across a rounding tie the short one rounds as the long one would, elsewhere the
// long series decides.
constexpr std::uint64_t Q64(TWords coefficient) {
    return coefficient.High + (coefficient.Low >> 63);
}
constexpr std::uint64_t ShortSineCoefficients[] = {
    Q64(SineCoefficients[0]), Q64(SineCoefficients[1]), Q64(SineCoefficients[2])};
constexpr std::uint64_t ShortCosineCoefficients[] = {
    Q64(CosineCoefficients[0]), Q64(CosineCoefficients[1]), Q64(CosineCoefficients[2]),
    Q64(CosineCoefficients[3])};

// 2^-73 of a significand of 128 bits, with its top bit set, is 2^55 in its last bit.
constexpr std::uint64_t TieMargin = std::uint64_t(1) << 55;

// Whether every value within the margin of this one rounds to the same extended value.
[[gnu::always_inline]] inline bool FarFromTie(TWords significand) {
    if (IsZeroWords(significand)) {
        return false;
    }
    const std::uint64_t rest = ShiftLeftWords(significand, LeadingZerosWords(significand)).Low;
    return (rest > IntegerBit ? rest - IntegerBit : IntegerBit - rest) > TieMargin;
}

// The high word of a times b with the low half of b cleared, from two products of halves:
// at most 2^32 short of the high word of a b. Where words multiply by halves (WebAssembly)
// that is half the cost of the whole product.
[[gnu::always_inline]] inline std::uint64_t MulHighTopHalf(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t bTop = b >> 32;
    // (2^32 - 1)^2 + 2^32 - 1 < 2^64.
    return (a >> 32) * bTop + (((a & 0xffffffff) * bTop) >> 32);
}

// MulHigh without the product of the low words and with the low words' halves below: less
// than 2^33 + 4 short in the last place.
[[gnu::always_inline]] inline TWords MulHighShort(TWords a, TWords b) {
    const TWords hh = MultiplyWords(a.High, b.High);
    return AddWords(
        hh, AddWords({0, MulHighTopHalf(a.High, b.Low)}, {0, MulHighTopHalf(b.High, a.Low)}));
}

// The same for a square, of a value whose high word is below 2^62.
[[gnu::always_inline]] inline TWords SquareShort(TWords a) {
    return AddWords(MultiplyWords(a.High, a.High), {0, MulHighTopHalf(a.High, a.Low) << 1});
}

// 1 - z (c0 - z (c1 - ...)) in Q127 for z < 2^-16 in Q128 and coefficients in Q64.
template <std::size_t Count>
[[gnu::always_inline]] inline TWords ShortSeries(const std::uint64_t (&coefficients)[Count],
                                                 TWords z) {
    const std::uint64_t zQ80 = z.High << 16 | z.Low >> 48;
    std::uint64_t inner = coefficients[Count - 1];
    for (int k = int(Count) - 2; k >= 0; --k) {
        inner = coefficients[k] - (MultiplyWords(zQ80, inner).High >> 16);
    }
    const TWords outer = AddWords(MultiplyWords(z.High, inner), {0, MulHighTopHalf(inner, z.Low)});
    return SubtractWords(OneQ127, ShiftRightWords(outer, 1));
}

// The kernels of a remainder that are needed, from the grid and rounded, where each is far
// from a tie.
bool GridKernels(const TWide& r, bool needSine, bool needCosine, TSoftExtended& sine,
                 TSoftExtended& cosine) {
    if (r.Exponent < -60) {
        return false; // tiny remainders keep the long series: their results may be subnormal
    }
    TWords sinePart{0, 0};
    TWords cosinePart{0, 0};
    int sineExponent = 1;
    int cosineExponent = 1;
    // |r| in Q128; |r| < 1, so Exponent <= -1.
    const TWords magnitude = ShiftRightWords(r.Significand, -r.Exponent - 1);
    const int j = int((magnitude.High + (std::uint64_t(1) << 56)) >> 57);
    if (j == 0) {
        // Below 1/256 the remainder is its own b, kept with all its digits.
        const TWords z = SquareQ128(r);
        if (needSine) {
            sinePart = MulHigh(r.Significand, ShortSeries(ShortSineCoefficients, z));
            sineExponent = r.Exponent + 1;
        }
        if (needCosine) {
            cosinePart = ShortSeries(ShortCosineCoefficients, z);
            cosineExponent = 0;
        }
    } else {
        if (j >= GridCount) {
            return false;
        }
        const TWords point{std::uint64_t(j) << 57, 0};
        const bool below = LessWords(magnitude, point);
        const TWords b = below ? SubtractWords(point, magnitude) : SubtractWords(magnitude, point);
        const TWords z = SquareShort(b);
        if ((z.High >> 48) != 0) {
            return false; // |b| = 1/256 exactly, where j rounded up
        }
        const TWords sinB = MulHighShort(b, ShortSeries(ShortSineCoefficients, z)); // Q127
        const TWords cosB = ShortSeries(ShortCosineCoefficients, z);                // Q127
        // In Q126: sin(a +- b) = sin a cos b +- cos a sin b,
        // cos(a +- b) = cos a cos b -+ sin a sin b.
        if (needSine) {
            const TWords sinACosB = MulHighShort(GridSine[j], cosB);
            const TWords cosASinB = MulHighShort(GridCosine[j], sinB);
            sinePart = below ? SubtractWords(sinACosB, cosASinB) : AddWords(sinACosB, cosASinB);
        }
        if (needCosine) {
            const TWords cosACosB = MulHighShort(GridCosine[j], cosB);
            const TWords sinASinB = MulHighShort(GridSine[j], sinB);
            cosinePart = below ? AddWords(cosACosB, sinASinB) : SubtractWords(cosACosB, sinASinB);
        }
    }
    // Each rounds as the long series would on its own, so the other is not waited for.
    if ((needSine && !FarFromTie(sinePart)) || (needCosine && !FarFromTie(cosinePart))) {
        return false;
    }
    if (needSine) {
        sine = TSoftExtended::NormalizeRoundPack(r.Negative, sineExponent, sinePart);
    }
    if (needCosine) {
        cosine = TSoftExtended::NormalizeRoundPack(false, cosineExponent, cosinePart);
    }
    return true;
}

// The remainder of a reduction from its fraction of pi/2: exact, or for the grid's way with
// the product short by less than 2^-93 of itself (with a short reduction's 2^-100 of the
// fraction, less than 2^-92.9), well inside the grid's margin, so that its results still
// round as the long series' from the exact remainder. The short product saves half the
// products of halves where words multiply so (WebAssembly); elsewhere it saves none.
[[gnu::always_inline]] inline void FormRemainder(TReduced& reduced, bool exact) {
    if (IsZeroWords(reduced.Fraction)) {
        return;
    }
    exact = exact || !STERNPENDEL_SOFT_SHORT_PRODUCTS;
    const TWords remainder =
        exact ? MulHigh(reduced.Fraction, HalfPiQ127) : MulHighShort(reduced.Fraction, HalfPiQ127);
    // Fraction * 2^(Shift - 127) times pi/2 = remainder * 2^(Shift - 126).
    if ((remainder.High >> 63) != 0) {
        reduced.Remainder.Exponent = reduced.Shift + 1;
        reduced.Remainder.Significand = remainder;
    } else {
        reduced.Remainder.Exponent = reduced.Shift;
        reduced.Remainder.Significand = ShiftLeftWords(remainder, 1);
    }
}

enum class Wanted { Sine, Cosine, Both };

// Sets both when the result holds sine and cosine, whichever were wanted.
TSoftSinCos ComputeSinCos(TSoftExtended x, Wanted wanted, bool& both, bool grid = true) {
    both = wanted == Wanted::Both;
    if (!x.IsFinite()) {
        const TSoftExtended nan = x.IsNaN() ? x + x : TSoftExtended::DefaultNaN();
        return {nan, nan};
    }
    if (x.IsZero()) {
        return {x, 1};
    }
    const TUnpacked u = x.Unpack();
    TReduced reduced{};
    const bool fromMultiple = u.Exponent >= -1;
    if (fromMultiple) {
        // Short only for the grid's way, where words multiply by halves.
        reduced = ReduceWith(u, !grid || !STERNPENDEL_SOFT_SHORT_PRODUCTS);
        if (STERNPENDEL_SOFT_SHORT_PRODUCTS && !CloseEnough(reduced, u)) {
            reduced = Reduce(u);
        }
        FormRemainder(reduced, !grid);
    } else {
        // Below one half: the argument is its own remainder.
        reduced.Remainder = {false, u.Exponent, {u.Significand, 0}};
    }
    // Which kernel gives which result depends on the quadrant.
    auto needs = [wanted](int quadrant, Wanted kernel) {
        return wanted == Wanted::Both || (wanted == kernel) == ((quadrant & 1) == 0);
    };
    bool needSine = needs(reduced.Quadrant, Wanted::Sine);
    bool needCosine = needs(reduced.Quadrant, Wanted::Cosine);
    TSoftExtended s;
    TSoftExtended c;
    if (grid && GridKernels(reduced.Remainder, needSine, needCosine, s, c)) {
        both = needSine && needCosine;
    } else {
        if (grid && fromMultiple) {
            // The long series takes the exact remainder.
            if (STERNPENDEL_SOFT_SHORT_PRODUCTS && !reduced.Exact) {
                // Its quadrant, a neighbour's where the short one chose the other multiple.
                reduced = Reduce(u);
                needSine = needs(reduced.Quadrant, Wanted::Sine);
                needCosine = needs(reduced.Quadrant, Wanted::Cosine);
            }
            FormRemainder(reduced, true);
        }
        const TWords z = SquareQ128(reduced.Remainder);
        if (needSine && needCosine) {
            const TSoftSinCos kernels = SineAndCosineOf(reduced.Remainder, z);
            s = kernels.Sin;
            c = kernels.Cos;
        } else if (needSine) {
            s = SineOf(reduced.Remainder, z);
        } else {
            c = CosineOf(z);
        }
    }
    TSoftSinCos result;
    switch (reduced.Quadrant) {
    case 0:
        result = {s, c};
        break;
    case 1:
        result = {c, -s};
        break;
    case 2:
        result = {-s, -c};
        break;
    default:
        result = {-c, s};
        break;
    }
    if (u.Negative) {
        result.Sin = -result.Sin;
    }
    return result;
}

// The model asks for the sine and cosine of the same few arguments tick after tick: the
// inclination, the periastron angle, the true anomaly of the tick before, the bodies' angle
// twice. Results remembered spare most series. An argument's bits choose one of a few sets of
// two places, so a look-up reads two entries, not a row; of the two, the one used less
// recently is given up.
struct TMemory {
    struct TEntry {
        std::uint64_t Significand = 0;
        std::uint16_t SignExponent = 0;
        bool HasSin = false;
        bool HasCos = false;
        TSoftSinCos Result;
    };
    static constexpr int SetBits = 4;
    TEntry Entry[1 << SetBits][2];
    // Which of a set's two entries was used last.
    std::uint8_t Recent[1 << SetBits] = {};
};

STERNPENDEL_PER_THREAD TMemory Memory;

[[gnu::always_inline]] inline int SetOf(std::uint64_t significand, std::uint16_t signExponent) {
    // The top bits of a multiplicative hash depend on every bit of the argument.
    const std::uint64_t key = significand ^ std::uint64_t(signExponent) << 48;
    return int((key * 0x9e3779b97f4a7c15) >> (64 - TMemory::SetBits));
}

// The remembered results of x if they hold what is wanted: the short way that the model's
// steps take inline.
[[gnu::always_inline]] inline const TSoftSinCos* Remembered(TSoftExtended x, bool wantSin,
                                                            bool wantCos) {
    const std::uint64_t significand = x.SignificandBits();
    const std::uint16_t signExponent = x.SignExponentBits();
    const int set = SetOf(significand, signExponent);
    TMemory& memory = Memory;
    for (int way = 0; way < 2; ++way) {
        const TMemory::TEntry& entry = memory.Entry[set][way];
        if (entry.Significand == significand && entry.SignExponent == signExponent &&
            (entry.HasSin || !wantSin) && (entry.HasCos || !wantCos)) {
            memory.Recent[set] = std::uint8_t(way);
            return &entry.Result;
        }
    }
    return nullptr;
}

// The results of x, computed where they are not remembered; valid until the next call.
const TSoftSinCos& SinCosOf(TSoftExtended x, Wanted wanted) {
    const bool wantSin = wanted != Wanted::Cosine;
    const bool wantCos = wanted != Wanted::Sine;
    const std::uint64_t significand = x.SignificandBits();
    const std::uint16_t signExponent = x.SignExponentBits();
    const int set = SetOf(significand, signExponent);
    TMemory& memory = Memory;
    for (int way = 0; way < 2; ++way) {
        TMemory::TEntry& entry = memory.Entry[set][way];
        if (entry.Significand == significand && entry.SignExponent == signExponent &&
            (entry.HasSin || entry.HasCos)) {
            memory.Recent[set] = std::uint8_t(way);
            const bool missingSin = wantSin && !entry.HasSin;
            const bool missingCos = wantCos && !entry.HasCos;
            if (missingSin || missingCos) {
                bool both = false;
                const TSoftSinCos more = ComputeSinCos(x, missingSin && missingCos ? Wanted::Both
                                                          : missingSin           ? Wanted::Sine
                                                                                 : Wanted::Cosine,
                                                       both);
                if (missingSin || both) {
                    entry.Result.Sin = more.Sin;
                    entry.HasSin = true;
                }
                if (missingCos || both) {
                    entry.Result.Cos = more.Cos;
                    entry.HasCos = true;
                }
            }
            return entry.Result;
        }
    }
    const int way = 1 - memory.Recent[set];
    bool both = false;
    TMemory::TEntry& entry = memory.Entry[set][way];
    entry.Result = ComputeSinCos(x, wanted, both);
    entry.Significand = significand;
    entry.SignExponent = signExponent;
    entry.HasSin = wantSin || both;
    entry.HasCos = wantCos || both;
    memory.Recent[set] = std::uint8_t(way);
    return entry.Result;
}

} // namespace

namespace {

// A quotient and its operands; zero over one is a true entry to begin with.
struct TQuotientMemory {
    struct TEntry {
        std::uint64_t DividendSignificand = 0;
        std::uint64_t DivisorSignificand = IntegerBit;
        std::uint16_t DividendSignExponent = 0;
        std::uint16_t DivisorSignExponent = Bias;
        TSoftExtended Quotient;
    };
    static constexpr int SetBits = 3;
    TEntry Entry[1 << SetBits][2];
    std::uint8_t Recent[1 << SetBits] = {};
};

STERNPENDEL_PER_THREAD TQuotientMemory QuotientMemory;

} // namespace

TSoftExtended TSoftExtended::DivideRemembered(TSoftExtended a, TSoftExtended b) {
    const std::uint64_t key = (a.Significand ^ std::uint64_t(a.SignExponent) << 48) * 3 +
                              (b.Significand ^ std::uint64_t(b.SignExponent) << 48);
    const int set = int((key * 0x9e3779b97f4a7c15) >> (64 - TQuotientMemory::SetBits));
    TQuotientMemory& memory = QuotientMemory;
    for (int way = 0; way < 2; ++way) {
        const TQuotientMemory::TEntry& entry = memory.Entry[set][way];
        if (entry.DividendSignificand == a.Significand &&
            entry.DivisorSignificand == b.Significand &&
            entry.DividendSignExponent == a.SignExponent &&
            entry.DivisorSignExponent == b.SignExponent) {
            memory.Recent[set] = std::uint8_t(way);
            return entry.Quotient;
        }
    }
    const int way = 1 - memory.Recent[set];
    const TSoftExtended quotient = Divide(a, b);
    memory.Entry[set][way] = {a.Significand, b.Significand, a.SignExponent, b.SignExponent,
                              quotient};
    memory.Recent[set] = std::uint8_t(way);
    return quotient;
}

namespace {

// The elliptical orbit takes the root of one value twice a tick, tick after tick.
struct TLastRoot {
    std::uint64_t Significand = 0;
    std::uint16_t SignExponent = 0;
    TSoftExtended Root;
};

STERNPENDEL_PER_THREAD TLastRoot LastRoot;

TSoftExtended ComputeSqrt(TSoftExtended x);

} // namespace

TSoftExtended SoftSqrt(TSoftExtended x) {
    // Zero is its own root, so the empty memory holds a true pair.
    TLastRoot& last = LastRoot;
    if (x.SignificandBits() != last.Significand || x.SignExponentBits() != last.SignExponent) {
        last = {x.SignificandBits(), x.SignExponentBits(), ComputeSqrt(x)};
    }
    return last.Root;
}

namespace {

TSoftExtended ComputeSqrt(TSoftExtended x) {
    if (x.IsNaN()) {
        return x + x;
    }
    if (x.IsZero()) {
        return x;
    }
    if (x.IsNegative()) {
        return TSoftExtended::DefaultNaN();
    }
    if (x.IsInfinite()) {
        return x;
    }
    const TUnpacked u = x.Unpack();
    // x = square * 2^(2 half) with square in [2^126, 2^128), so its root has 64 bits.
    const bool even = (u.Exponent & 1) == 0;
    const TWords square = even ? TWords{u.Significand >> 1, u.Significand << 63}
                               : TWords{u.Significand, 0};
    const int half = (u.Exponent - (even ? 126 : 127)) / 2;
    // A double estimate from the top word (within about 2^11 of the root), one Newton step
    // and a last correction give the integer root.
    const double estimate = std::sqrt(static_cast<double>(square.High)) * 4294967296.0;
    std::uint64_t root = estimate >= 18446744073709551615.0 ? ~std::uint64_t(0)
                                                            : static_cast<std::uint64_t>(estimate);
    if (square.High < root) {
        // The quotient has 64 bits; the mean of two words has too.
        const std::uint64_t quotient = DivideWords(square.High, square.Low, root).Quotient;
        root = ShiftRightWords(AddWords({0, root}, {0, quotient}), 1).Low;
    } else {
        // A root within 2^12 of 2^64, estimated low: seldom, so in plain 128 bits.
        const TUInt128 newton = (TUInt128(root) + Join(square) / root) >> 1;
        root = newton > ~std::uint64_t(0) ? ~std::uint64_t(0) : std::uint64_t(newton);
    }
    while (LessWords(square, MultiplyWords(root, root))) {
        --root;
    }
    while (root != ~std::uint64_t(0) && !LessWords(square, MultiplyWords(root + 1, root + 1))) {
        ++root;
    }
    // No square root lies on a tie: the remainder says whether it is above the half.
    const TWords remainder = SubtractWords(square, MultiplyWords(root, root));
    const std::uint64_t below = remainder.High != 0 || remainder.Low > root ? IntegerBit | 1
                                : !IsZeroWords(remainder)                   ? 1
                                                                            : 0;
    return TSoftExtended::RoundPack(false, half + 63, TWords{root, below});
}

} // namespace

TSoftSinCos soft_detail::SinCosByLongSeries(TSoftExtended x) {
    bool both = true;
    return ComputeSinCos(x, Wanted::Both, both, false);
}

TSoftSinCos SoftSinCos(TSoftExtended x) {
    if (const TSoftSinCos* remembered = Remembered(x, true, true)) {
        return *remembered;
    }
    return SinCosOf(x, Wanted::Both);
}

TSoftExtended SoftSin(TSoftExtended x) {
    if (const TSoftSinCos* remembered = Remembered(x, true, false)) {
        return remembered->Sin;
    }
    return SinCosOf(x, Wanted::Sine).Sin;
}

TSoftExtended SoftCos(TSoftExtended x) {
    if (const TSoftSinCos* remembered = Remembered(x, false, true)) {
        return remembered->Cos;
    }
    return SinCosOf(x, Wanted::Cosine).Cos;
}

TSoftExtended SoftExp(TSoftExtended x) {
    if (x.IsNaN()) {
        return x + x;
    }
    if (x.IsInfinite()) {
        return x.IsNegative() ? TSoftExtended() : x;
    }
    if (x.IsZero()) {
        return 1;
    }
    const TUnpacked u = x.Unpack();
    if (u.Exponent < -66) {
        return 1; // 1 + x rounds to 1
    }
    if (u.Exponent >= 14) {
        return u.Negative ? TSoftExtended() : TSoftExtended::Infinity(false);
    }
    // x = k ln 2 + r with |r| <= ln 2 / 2, r in Q112, then exp x = 2^k exp r.
    const int shift = u.Exponent + 49;
    const TUInt128 magnitude =
        shift >= 0 ? TUInt128(u.Significand) << shift : TUInt128(u.Significand >> -shift);
    __extension__ typedef __int128 TInt128;
    const TInt128 fixed = u.Negative ? -TInt128(magnitude) : TInt128(magnitude);
    const long k = static_cast<long>(std::floor(static_cast<double>(x) * 1.4426950408889634 + 0.5));
    const TInt128 r = fixed - TInt128(k) * TInt128(Ln2Q112);
    const bool negative = r < 0;
    // |r| << 2 and the sum << 1 keep the product in Q125.
    const TUInt128 scaledR = (negative ? TUInt128(-r) : TUInt128(r)) << 15;
    constexpr int Count = sizeof ExpCoefficients / sizeof ExpCoefficients[0];
    TUInt128 sum = Join(ExpCoefficients[Count - 1]);
    for (int i = Count - 2; i >= 0; --i) {
        const TUInt128 term = MulHigh(scaledR, sum << 1);
        sum = negative ? Join(ExpCoefficients[i]) - term : Join(ExpCoefficients[i]) + term;
    }
    return TSoftExtended::NormalizeRoundPack(false, int(k) + 2, sum);
}

TSoftExtended SoftLn(TSoftExtended x) {
    if (x.IsNaN()) {
        return x + x;
    }
    if (x.IsZero()) {
        return TSoftExtended::Infinity(true);
    }
    if (x.IsNegative()) {
        return TSoftExtended::DefaultNaN();
    }
    if (x.IsInfinite()) {
        return x;
    }
    const TUnpacked u = x.Unpack();
    // x = y 2^e with y in [sqrt 2 / 2, sqrt 2], y in Q64; ln y = 2 atanh((y - 1) / (y + 1)).
    int e = u.Exponent;
    TUInt128 y = TUInt128(u.Significand) << 1;
    if (u.Significand > Sqrt2Q63) {
        y = u.Significand;
        ++e;
    }
    const TUInt128 one = TUInt128(1) << 64;
    const bool below = y < one;
    const std::uint64_t difference = std::uint64_t(below ? one - y : y - one);
    if (difference == 0 && e == 0) {
        return TSoftExtended();
    }
    TWide lnY{below, 0, {0, 0}};
    if (difference != 0) {
        // s = difference / (y + 1) to over 120 bits, by two steps of long division.
        const int zeros = std::countl_zero(difference);
        const TUInt128 denominator = y + one;
        const TUInt128 dividend = TUInt128(difference << zeros) << 62;
        const TUInt128 first = dividend / denominator;
        const TUInt128 second = ((dividend % denominator) << 62) / denominator;
        const TUInt128 quotient = first << 62 | second;
        const int quotientZeros = LeadingZeros(quotient);
        const TWide s{below, 3 - zeros - quotientZeros, Words(quotient << quotientZeros)};
        const TWords w = SquareQ128(s);
        constexpr int Count = sizeof AtanhCoefficients / sizeof AtanhCoefficients[0];
        TWords sum = AtanhCoefficients[Count - 1];
        for (int i = Count - 2; i >= 0; --i) {
            sum = AddWords(AtanhCoefficients[i], MulHigh(w, sum));
        }
        const TWords series = AddWords(OneQ127, ShiftRightWords(MulHigh(w, sum), 1));
        // 2 s series = product * 2^(s.Exponent - 125)
        lnY.Exponent = s.Exponent;
        lnY.Significand = MulHigh(s.Significand, series);
    }
    if (e == 0) {
        return TSoftExtended::NormalizeRoundPack(lnY.Negative, lnY.Exponent + 2, lnY.Significand);
    }
    __extension__ typedef __int128 TInt128;
    const int shift = 13 - lnY.Exponent;
    const TInt128 small = shift >= 128 ? 0 : TInt128(Join(lnY.Significand) >> shift);
    const TInt128 total = TInt128(e) * TInt128(Ln2Q112) + (lnY.Negative ? -small : small);
    const bool negative = total < 0;
    return TSoftExtended::NormalizeRoundPack(negative, 15,
                                             negative ? TUInt128(-total) : TUInt128(total));
}

} // namespace orbit
