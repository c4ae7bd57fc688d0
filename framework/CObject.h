#pragma once
// CObject and CRuntimeClass: the base of the framework's classes and the record that lets a
// document template create a document, a frame or a view from its class alone.

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)(); // null for classes that cannot be created dynamically
    const CRuntimeClass* m_pBaseClass;

    // A new object of this class, or null when the class is not dynamically creatable.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(className) (&className::class##className)

#define DECLARE_DYNAMIC(className)                                                                 \
public:                                                                                            \
    static const CRuntimeClass class##className;                                                   \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(className)                                                               \
    DECLARE_DYNAMIC(className)                                                                     \
    static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(className, baseClassName)                                                \
    const CRuntimeClass className::class##className = {#className, nullptr,                        \
                                                       RUNTIME_CLASS(baseClassName)};              \
    const CRuntimeClass* className::GetRuntimeClass() const { return RUNTIME_CLASS(className); }

#define IMPLEMENT_DYNCREATE(className, baseClassName)                                              \
    CObject* className::CreateObject() { return new className; }                                   \
    const CRuntimeClass className::class##className = {#className, &className::CreateObject,       \
                                                       RUNTIME_CLASS(baseClassName)};              \
    const CRuntimeClass* className::GetRuntimeClass() const { return RUNTIME_CLASS(className); }
