// SPDX-License-Identifier: MIT
// Verifying a package against the floor of what verification must do on the same bytes:
// the SHA-1 of every listed entry, read through libzip from an archive opened once, plus
// one CMS verification with OpenSSL, chain included, over the manifest. Real signed
// packages against the authority's certificates, and signed synthetic packages growing in
// entries and in bytes against a certificate authority made for the run.
#include "benchdata.h"
#include "benchmarks.h"
#include "packagebuilder.h"
#include "testauthority.h"

#include <Tessera/pass.h>
#include <Tessera/verification.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>

#include <zip.h>

#include <memory>

using namespace TesseraBench;

namespace {

// The floor's fixed parts, prepared once: the archive opened and the certificates parsed.
class VerificationFloor
{
public:
    // The archive is opened over m_package, the member, and not over the argument: libzip reads
    // the buffer in place, so it has to live as long as the archive does. A package that does not
    // open leaves m_archive null.
    VerificationFloor(const QByteArray &package, const QByteArray &anchors,
                      const QByteArray &intermediates)
        : m_package(package)
    {
        zip_error_t error;
        zip_error_init(&error);
        // The 0 before the error pointer tells libzip not to free the buffer; the bytes stay the
        // property of m_package.
        zip_source_t *source = zip_source_buffer_create(m_package.constData(),
                                                        zip_uint64_t(m_package.size()), 0, &error);
        m_archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
        // An archive takes over its source when it opens. After a failed open the source still
        // belongs to this code and has to be freed here.
        if (source && !m_archive)
            zip_source_free(source);
        zip_error_fini(&error);

        m_store = X509_STORE_new();
        // The floor checks every signature of the chain, at no particular time, for any purpose.
        // CMS_verify() builds chains from the signature's certificates and the store only, so
        // the intermediates that real signatures leave out go into the store.
        X509_STORE_set_flags(m_store, X509_V_FLAG_NO_CHECK_TIME);
        // Without a purpose of its own on the store, CMS_verify() falls back to the S/MIME signing
        // purpose, which rejects signers whose extended key usage does not cover e-mail.
        X509_STORE_set_purpose(m_store, X509_PURPOSE_ANY);
        const auto addToStore = [this](X509 *certificate) {
            // The store takes its own reference to the certificate, so the one from parsing is
            // released right after.
            X509_STORE_add_cert(m_store, certificate);
            X509_free(certificate);
        };
        forEachCertificate(anchors, addToStore);
        // An intermediate in the store helps to build a chain but does not end it: without the
        // partial-chain flag, OpenSSL still wants a self-signed root at the top.
        forEachCertificate(intermediates, addToStore);
    }
    ~VerificationFloor()
    {
        // Discarding closes the archive without writing anything. It happens in the destructor's
        // body, while m_package and the bytes libzip refers to still exist.
        if (m_archive)
            zip_discard(m_archive);
        X509_STORE_free(m_store);
    }

    // Goes through the archive once, then checks the signature over the manifest's bytes. An entry
    // that cannot be read in full ends the run with false. The manifest serves as signed content
    // and its JSON is not parsed.
    bool run() const
    {
        const zip_int64_t count = zip_get_num_entries(m_archive, 0);
        QByteArray content;
        QByteArray manifest;
        QByteArray signature;
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            // The raw flag returns the name as it is stored, which spares libzip from guessing and
            // converting its encoding.
            const char *name = zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
            // Ordinary entries share one buffer, since each is done with once hashed. The manifest
            // and the signature are needed after the loop and get buffers of their own, so their
            // position in the archive does not matter.
            QByteArray *target = &content;
            if (qstrcmp(name, "manifest.json") == 0)
                target = &manifest;
            else if (qstrcmp(name, "signature") == 0)
                target = &signature;
            if (!read(zip_uint64_t(i), target))
                return false;
            if (target == &content)
                EVP_Digest(content.constData(), size_t(content.size()), digest, &length, EVP_sha1(),
                           nullptr);
        }
        // The decoder advances the pointer it is given, so it works on this copy of the address.
        const unsigned char *at = reinterpret_cast<const unsigned char *>(signature.constData());
        CMS_ContentInfo *cms = d2i_CMS_ContentInfo(nullptr, &at, signature.size());
        BIO *bio = BIO_new_mem_buf(manifest.constData(), manifest.size());
        // The content comes from the BIO because the signature is detached. CMS_BINARY keeps
        // OpenSSL from translating line endings, which would change the digest. An empty or
        // malformed signature decodes to null and gives false.
        const bool verified = cms && CMS_verify(cms, nullptr, m_store, bio, nullptr, CMS_BINARY) == 1;
        BIO_free(bio);
        CMS_ContentInfo_free(cms);
        return verified;
    }

private:
    // Passes the certificates of a PEM bundle to the callback one by one, and with each its
    // ownership. The loop ends when the reader returns null, at the end of the data or at a
    // certificate it cannot parse; an empty bundle calls nothing.
    template<typename Use>
    static void forEachCertificate(const QByteArray &pem, Use use)
    {
        BIO *bio = BIO_new_mem_buf(pem.constData(), pem.size());
        while (X509 *certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr))
            use(certificate);
        BIO_free(bio);
    }

    // Asks for the uncompressed size first, so that one read can fetch the whole entry. A short
    // read counts as failure, which keeps a partly filled buffer from being hashed.
    bool read(zip_uint64_t index, QByteArray *out) const
    {
        zip_stat_t st;
        if (zip_stat_index(m_archive, index, 0, &st) != 0)
            return false;
        out->resize(int(st.size));
        zip_file_t *file = zip_fopen_index(m_archive, index, 0);
        if (!file)
            return false;
        const zip_int64_t n = zip_fread(file, out->data(), st.size);
        zip_fclose(file);
        return n == zip_int64_t(st.size);
    }

    QByteArray m_package;
    zip_t *m_archive = nullptr;
    // Owned here; holds anchors and intermediates together.
    X509_STORE *m_store = nullptr;
};

// Registers two rows with the same ending, such as "Verify/entries:10" and
// "VerifyFloor/entries:10", so that they can be set side by side. The lambdas capture the byte
// arrays by value because they run long after this function has returned.
void registerPair(const QByteArray &name, const QByteArray &package, const QByteArray &anchors,
                  const QByteArray &intermediates)
{
    benchmark::RegisterBenchmark(QByteArray("Verify/" + name).constData(),
                                 [package, anchors, intermediates](benchmark::State &state) {
                                     std::unique_ptr<Tessera::Pass> pass(
                                             Tessera::Pass::fromData(package));
                                     Tessera::PassVerifier verifier;
                                     verifier.setTrustAnchors(anchors);
                                     verifier.setIntermediates(intermediates);
                                     // One verification before the timing starts: a package that
                                     // is rejected early would otherwise show up as a very fast
                                     // row.
                                     if (!pass
                                         || verifier.verify(*pass).signatureState()
                                                 != Tessera::VerificationResult::SignatureValid) {
                                         state.SkipWithError("the package does not verify");
                                         return;
                                     }
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(verifier.verify(*pass));
                                 });
    benchmark::RegisterBenchmark(QByteArray("VerifyFloor/" + name).constData(),
                                 [package, anchors, intermediates](benchmark::State &state) {
                                     // Opening the archive and parsing the certificates happen
                                     // here, outside the timed loop.
                                     const VerificationFloor floor(package, anchors, intermediates);
                                     if (!floor.run()) {
                                         state.SkipWithError("the floor does not verify");
                                         return;
                                     }
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(floor.run());
                                 });
}

// The count includes pass.json, so 10 entries are pass.json and file1.png to file9.png. The
// manifest and the signature come on top, added by TestSigner::sign().
QVector<QPair<QString, QByteArray>> syntheticFiles(int entries, int bytesEach)
{
    // Both identifiers match the UID and OU that TestSigner writes into its signer certificate.
    // Change them together.
    const QByteArray passJson =
            QJsonDocument(
                    TesseraTest::passJsonOfStyle(
                            QStringLiteral("generic"),
                            {
                                    { QStringLiteral("passTypeIdentifier"),
                                      QStringLiteral("pass.com.example.bench") },
                                    { QStringLiteral("teamIdentifier"), QStringLiteral("BENCH12345") },
                            }))
                    .toJson(QJsonDocument::Compact);
    QVector<QPair<QString, QByteArray>> files{ { QStringLiteral("pass.json"), passJson } };
    for (int i = 1; i < entries; ++i)
        files.append({ QLatin1String("file") + QString::number(i) + QLatin1String(".png"),
                       TesseraTest::randomBytes(bytesEach, quint32(i)) });
    return files;
}

} // namespace

void registerVerificationBenchmarks()
{
    const QByteArray anchors = Tessera::PassVerifier::builtInTrustAnchors();
    const QByteArray intermediates = Tessera::PassVerifier::builtInIntermediates();
    for (const NamedPackage &package : corpusPackages()) {
        // Packages without a signature or a manifest get no row, as neither side of the pair could
        // succeed on them.
        if (hasZipEntry(package.bytes, "signature") && hasZipEntry(package.bytes, "manifest.json"))
            registerPair(package.name.toUtf8(), package.bytes, anchors, intermediates);
    }

    // Static, so the three certificates are issued once, on the first call.
    static const TestSigner signer;
    const QByteArray testAnchors = signer.root.pem();
    const QByteArray testIntermediates = signer.intermediate.pem();
    for (int entries : { 10, 100, 1000 })
        registerPair("entries:" + QByteArray::number(entries),
                     signer.sign(syntheticFiles(entries, 1024)), testAnchors, testIntermediates);
    // Five entries mean pass.json and four files, hence the division by 4: for 64 KiB each file
    // has 16384 bytes, 65536 together.
    for (int kib : { 64, 1024, 8192 })
        registerPair("bytes:" + QByteArray::number(kib) + "KiB",
                     signer.sign(syntheticFiles(5, kib * 1024 / 4)), testAnchors, testIntermediates);
}
